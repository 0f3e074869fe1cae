/*
 * Turns a note and a chosen variant into what the main scene shows, and moves the scene's pictures
 * when the instrument is turned or the piano is opened. ShowInstrument fixes the family first,
 * because SetCurrentNote later looks up photographs by currentFamily_. SetCurrentNote parses the
 * holes string, then drives name, markers, variant panel, staff note and photograph in turn; the
 * parsed hole lists stay in members so that ResetHoles can redraw them. RotateFlute and
 * ShowHidePiano share isRotated and isPianoShown, and both let ScreenLayout place things last.
 * Unassigned scene references are mostly passed over quietly, while bad note data is logged.
 */
#include "display/output_controller.h"

#include "catalogue/resources_loader.h"
#include "display/note_label_view.h"
#include "display/objects_aligner.h"
#include "display/screen_layout.h"
#include "engine/render/camera.h"
#include "frame/constants.h"
#include "frame/extensions.h"
#include "mode3d/manager_3d_mode.h"
#include "mode3d/manager_3d_version.h"
#include "services/analytics_manager.h"

namespace {
// An empty reference is ignored, so a scene may leave optional objects unassigned.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* g = go.get()) g->SetActive(active);
}

// A plain range test, which stays defined for negative char values such as the bytes of non-ASCII
// text.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

void OutputController::Awake() {
    if (const engine::Camera* cam = engine::Camera::main(); cam && cam->aspect() >= Constants::ASPECT_3_4)
        if (auto* r = rectCurrentNote.get()) r->SetAnchoredPosition(Constants::CURRENT_NOTE_IPAD_POS);
    // A missing version object is not fatal: it is logged and textPositionCamera3D is left as the
    // scene has it.
    auto* version = engine::Engine::Current().FindObjectOfType<Version3D::Manager3dVersion>();
    if (!version) engine::Log::Warning("The scene has no Manager3dVersion; the 2D edition is assumed");
    if (version && version->Is3D) SetActive(textPositionCamera3D, true);
}

// Wraps the plain text in a label whose second field is 0, so both overloads share one path.
void OutputController::SetCurrentNote(const Note& note, const std::string& namingByConvention, int variant) {
    SetCurrentNote(note, NoteLabel{namingByConvention, 0}, variant);
}

void OutputController::SetCurrentNote(const Note& note, const NoteLabel& name, int variant) {
    // Without variants there is nothing to index, so this must return before the range check
    // below, whose fallback to variant 0 needs at least one entry. The name is still shown, with
    // every hole open.
    if (note.noteVariants.empty()) {
        engine::Log::Warning("Note " + note.name + " has no fingering to show");
        UpdateNaming(note, name);
        DisableHolesAll();
        return;
    }
    if (variant < 0 || variant >= static_cast<int>(note.noteVariants.size())) {
        engine::Log::Warning("Note " + note.name + " has no variant " + std::to_string(variant) + "; variant 0 is shown");
        variant = 0;
    }
    // The reference points into the note passed in and is used until the end of the method; the
    // two checks above guarantee that the index exists.
    const NoteVariants& v = note.noteVariants[static_cast<std::size_t>(variant)];
    showingNote_ = note.name + " variant " + std::to_string(variant);

    // The 3D mode gets the holes string as written, before the token checks below, which filter
    // only the 2D markers.
    if (Manager3dMode* mode = Manager3dMode::Instance()) mode->PlayNote(v.holesIndexes);
    UpdateNaming(note, name);
    // EnableHoles touches only the holes it is given, so the previous note's markers have to be
    // cleared first.
    DisableHolesAll();
    if (!v.holesIndexes.empty()) {
        std::vector<std::string> whole;
        std::vector<char> half;
        std::size_t start = 0;
        for (;;) {
            // Example: "0 1 2h" gives "0", then "1"; the third search finds no space, and substr
            // cuts its oversized count at the string's end, giving "2h". That token stores '2' as
            // a half hole and the loop ends. Two spaces in a row give an empty token, which is
            // skipped with a warning. As only the first character is the index, holes 0 to 9 can
            // be named.
            const std::size_t space = v.holesIndexes.find(' ', start);
            const std::string token = v.holesIndexes.substr(start, space - start);
            // A bad token is skipped so that no marker outside the list is ever touched.
            if (token.empty() || !IsDigit(token[0]))
                engine::Log::Warning("Holes of " + showingNote_ + ": token '" + token + "' is skipped");
            else if (static_cast<std::size_t>(token[0] - '0') >= holes.size())
                engine::Log::Warning("Holes of " + showingNote_ + ": token '" + token + "' is skipped: there is no hole " +
                                     token.substr(0, 1));
            else if (token.size() >= 2)
                half.push_back(token[0]);
            else
                whole.push_back(token);
            if (space == std::string::npos) break;
            start = space + 1;
        }
        // Kept in members for ResetHoles. The order decides a hole named in both lists: for "2h 2"
        // the half picture of hole 2 is switched on first, then the second pass replaces it with
        // the full one.
        halfHolesIndexes = std::move(half);
        wholeHolesIndexes = std::move(whole);
        if (!halfHolesIndexes.empty()) EnableHoles(Extensions::ToIntArray(halfHolesIndexes), true);
        if (!wholeHolesIndexes.empty()) EnableHoles(Extensions::ToIntArray(wholeHolesIndexes), false);
    }
    if (note.noteVariants.size() >= 2) {
        SetActive(variantsPanel, true);
        if (auto* t = txtVariant.get()) t->SetText(VariantLabel(note, variant));
    } else {
        SetActive(variantsPanel, false);
    }
    // All staff notes go off before one goes on, because the loop below finds the current one by
    // its being active. A name that matches no child leaves the staff empty.
    DisableStaffNotesAll();
    SetStaffNoteState(note.staffNoteName, true);
    // The mark is set both ways, since a staff note that showed it for one note may be used again
    // for another that must not.
    const bool octaveAbove = WrittenTransposition(note) == 12;
    for (auto& staff : staffNotes)
        if (engine::GameObject* s = staff.get(); s && s->activeSelf())
            if (engine::GameObject* mark = s->FindChild(OCTAVE_ABOVE_MARK)) mark->SetActive(octaveAbove);
    // The family's own picture of the fingering; the tin whistle's when the family has none.
    std::shared_ptr<engine::Sprite> photo = GetPhotoByName(FamilyPhotoName(currentFamily_, v.photoName));
    // The second lookup uses the bare photo name. For the default family it is not tried, and a
    // variant without a photo name gives no warning. If nothing is found, the image receives a
    // null sprite.
    if (!photo && !v.photoName.empty() && currentFamily_ != DEFAULT_FLUTE_FAMILY) {
        engine::Log::Warning("There is no " + currentFamily_ + " picture of " + showingNote_ + " (" + v.photoName +
                             "); the tin whistle's is shown");
        photo = GetPhotoByName(v.photoName);
    }
    UpdatePhoto(std::move(photo));
}

void OutputController::ShowInstrument(const Flute& flute) {
    // Family() supplies the family actually used, while the raw field is compared only to report a
    // name that was not taken over as written.
    currentFamily_ = std::string(flute.Family());
    if (!flute.family.empty() && flute.family != currentFamily_)
        engine::Log::Warning("Flute " + flute.name + ": family '" + flute.family + "' is unknown; it is shown as a " +
                             currentFamily_);
    // The result can be null or another family's picture. With null the 2D picture and markers
    // stay as they are, but the 3D mode is still told the family.
    const InstrumentPicture* picture = PictureOf(instrumentPictures, currentFamily_);
    if (picture && picture->family != currentFamily_)
        engine::Log::Warning("There is no instrument picture of the " + currentFamily_ + "; the " + picture->family +
                             "'s is shown");
    engine::Image* image = imgFlute.get();
    if (picture && image && image->rectTransform()) {
        image->SetSprite(picture->sprite);
        // The 2D markers are children of the picture: anchored on this picture's holes (so they
        // stay there however a screen shape sizes the picture), at its marker size. The 3D
        // edition's holes are left to the 3D mode.
        const float width = image->rectTransform()->size().x;
        // Stops at the shorter list, so markers beyond the picture's holes keep their old place.
        for (std::size_t i = 0; i < holes.size() && i < picture->holes.size(); ++i) {
            engine::GameObject* hole = holes[i].get();
            auto* rt = hole ? hole->GetComponent<engine::RectTransform>() : nullptr;
            if (!rt || hole->parent() != &image->gameObject()) continue;
            // Example: a hole at (0.25, 0.3), measured from the top, becomes the anchor (0.25,
            // 0.7).
            const glm::vec2 at{picture->holes[i].x, 1.0f - picture->holes[i].y};  // anchors count y from the bottom
            rt->SetAnchors(at, at);
            rt->SetAnchoredPosition({0, 0});
            // The marker is scaled, not resized, so its child pictures follow. Example: a fraction
            // of 0.1 on a picture 600 wide asks for 60; a marker built 40 wide gets scale 1.5. A
            // marker with no width of its own keeps scale 1, which avoids dividing by zero.
            const float built = rt->sizeDelta().x;
            const float scale = built > 0 ? picture->markerFraction * width / built : 1.0f;
            hole->transform().SetLocalScale({scale, scale, 1.0f});
        }
    }
    if (Manager3dMode* mode = Manager3dMode::Instance()) mode->ShowFamily(currentFamily_);
}

std::string OutputController::VariantLabel(const Note& note, int variant) {
    const engine::Localization& words = engine::Engine::Current().localization();
    // Capturing by reference is enough here, as the lookup is used only during this call.
    return VariantLabel(note, variant, [&words](const std::string& key) { return words.Text(key); });
}

std::string OutputController::VariantLabel(const Note& note, int variant, const PhraseLookup& text) {
    // Variants count from 0 in the data and from 1 on screen: variant 1 of three gives place "2"
    // and count "3".
    const std::string place = std::to_string(variant + 1), count = std::to_string(note.noteVariants.size());
    std::string label = text("VariantOf");
    if (label.empty()) {
        label = text("Variant") + place;  // phrase files without the counted form
    } else {
        label = FillPhrase(label, {place, count});
    }
    // An index outside the list keeps the counted label but gets no reason, because there is no
    // entry to read one from.
    if (variant < 0 || variant >= static_cast<int>(note.noteVariants.size())) return label;
    const std::string& reasonKey = note.noteVariants[static_cast<std::size_t>(variant)].reason;
    if (reasonKey.empty()) return label;
    const std::string reason = text(reasonKey);
    if (reason.empty()) {
        engine::Log::Warning("No phrase \"" + reasonKey + "\" for the reason of " + note.name + " variant " +
                             std::to_string(variant) + "; the label shows none");
        return label;
    }
    return label + "\n" + reason;
}

void OutputController::UpdateNaming(const Note& note, const std::string& namingByConvention) {
    UpdateNaming(note, NoteLabel{namingByConvention, 0});
}

// Closes the naming page even when there is no text to write to. At most two alternatives are
// shown, one per line: "A / B / C" is cut at the first separator into "A" and "B / C", the rest is
// cut again to "B", and the result is "A" above "B".
void OutputController::UpdateNaming(const Note&, const NoteLabel& name) {
    SetNamingPageActiveState(false);
    auto* t = txtCurrentNote.get();
    if (!t) return;
    const std::string& namingByConvention = name.text;
    if (namingByConvention.find('/') == std::string::npos) {
        ShowNoteLabel(*t, name, octaveDot);
        return;
    }
    const std::string sep = " / ";
    const std::size_t cut = namingByConvention.find(sep);
    if (cut == std::string::npos) {
        ShowNoteLabel(*t, name, octaveDot);  // a bare slash: shown as it is
        return;
    }
    const std::string first = namingByConvention.substr(0, cut);
    std::string second = namingByConvention.substr(cut + sep.size());
    if (const std::size_t next = second.find(sep); next != std::string::npos) second = second.substr(0, next);
    ShowNoteLabel(*t, NoteLabel{first + "\n" + second, 0}, octaveDot);
}

// The out pointers are usable only when this returns true; on false they may be unset or null, so
// callers must stop.
bool OutputController::HoleMarkers(int index, engine::GameObject*& closed, engine::GameObject*& half,
                                   engine::GameObject*& full) {
    if (index < 0 || index >= static_cast<int>(holes.size()) || !holes[static_cast<std::size_t>(index)]) {
        engine::Log::Warning("Holes of " + showingNote_ + ": there is no hole " + std::to_string(index));
        return false;
    }
    engine::GameObject& hole = *holes[static_cast<std::size_t>(index)];
    // Each level's child count is checked before its children are read, so an incomplete marker
    // ends in the warning below.
    closed = hole.ChildCount() > 1 ? hole.Child(1) : nullptr;
    half = closed && closed->ChildCount() > 0 ? closed->Child(0) : nullptr;
    full = closed && closed->ChildCount() > 1 ? closed->Child(1) : nullptr;
    if (!closed || !half || !full) {
        engine::Log::Warning("Hole marker '" + hole.name() + "' lacks its closed, half or full picture");
        return false;
    }
    return true;
}

// Exactly one of the half and full pictures is on at a time. Both hang under the closed marker, so
// switching that off hides them whatever their own state.
void OutputController::SetHoleState(int index, bool isActive, bool isHalf) {
    engine::GameObject *closed, *half, *full;
    if (!HoleMarkers(index, closed, half, full)) return;
    closed->SetActive(isActive);
    half->SetActive(isHalf);
    full->SetActive(!isHalf);
}

void OutputController::DisableHolesAll() {
    for (int i = 0; i < static_cast<int>(holes.size()); ++i) SetHoleState(i, false, false);
}

void OutputController::EnableHoles(const std::vector<int>& list, bool isHalf) {
    for (int n : list) SetHoleState(n, true, isHalf);
}

// Redraws the last parsed lists in the same half-then-whole order, without touching name, staff or
// photograph.
void OutputController::ResetHoles() {
    DisableHolesAll();
    if (!halfHolesIndexes.empty()) EnableHoles(Extensions::ToIntArray(halfHolesIndexes), true);
    if (!wholeHolesIndexes.empty()) EnableHoles(Extensions::ToIntArray(wholeHolesIndexes), false);
}

void OutputController::DisableStaffNotesAll() {
    for (auto& s : staffNotes) SetActive(s, false);
}

// Only switches on, and only the first match; the flag is not read. Switching off is done by
// DisableStaffNotesAll.
void OutputController::SetStaffNoteState(const std::string& staffNoteName, bool) {
    for (auto& s : staffNotes)
        if (s && s->name() == staffNoteName) {
            s->SetActive(true);
            return;
        }
}

// Appends to staffNotes without clearing it, so a second call would list every child twice.
void OutputController::LoadStaffNotes() {
    engine::GameObject* parent = staffNotesParent.get();
    if (!parent) return;
    for (auto& child : parent->children()) staffNotes.emplace_back(child.get());
}

void OutputController::LoadFlutePhotos() { flutePhotos = ResourcesLoader::LoadFlutePhotos(); }

// Exact match, first hit wins. Null means not found, which SetCurrentNote uses to try the fallback
// picture.
std::shared_ptr<engine::Sprite> OutputController::GetPhotoByName(const std::string& name) const {
    for (auto& p : flutePhotos)
        if (p && p->name == name) return p;
    return nullptr;
}

void OutputController::UpdatePhoto(std::shared_ptr<engine::Sprite> photo) {
    if (auto* img = imgPhoto.get()) img->SetSprite(std::move(photo));
}

void OutputController::SetPlayButtonState(bool isPlaying) {
    if (auto* img = btnPlayImage.get()) img->SetSprite(isPlaying ? stopButtonImage : playButtonImage);
}

// Switches the object alone; isFingeringPageActive has its own setter and does not follow. The
// same holds for the naming page below.
void OutputController::SetFingeringPageActiveState(bool isActive) { SetActive(fingeringPage, isActive); }
void OutputController::SetNamingPageActiveState(bool isActive) { SetActive(namingPage, isActive); }

void OutputController::UpdateFluteName(const std::string& text) {
    if (auto* t = txnNotesType.get()) t->SetText(text);
}

namespace {
// The turn is relative, so a second call brings the picture back upright.
void Turn(const engine::Ref<engine::RectTransform>& r) {
    if (auto* rt = r.get()) rt->transform().Rotate({0, 0, 180});
}
void SetY(const engine::Ref<engine::RectTransform>& r, float y) {
    if (auto* rt = r.get()) rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}
}  // namespace

void OutputController::RotateFlute() {
    AnalyticsManager::LogEvent(AnalyticsEvents::Flip_click, "", "");
    // Flipped before anything else, because the heights below and the layout read the new value.
    isRotated = !isRotated;
    // A hole marker on the instrument's picture turns with it; turning it once more would
    // undo that and put the half-hole cover on the side away from the finger.
    const engine::GameObject* flute = rectFlute ? &rectFlute->gameObject() : nullptr;
    // Walks up the parents, so markers nested deeper under the picture count too. Without a flute
    // picture nothing matches, and each marker is turned by itself.
    auto onFlute = [flute](const engine::GameObject* h) {
        for (const engine::GameObject* p = h->parent(); p; p = p->parent())
            if (p == flute) return true;
        return false;
    };
    for (auto& h : holes)
        if (h && !onFlute(h.get())) Turn(engine::Ref<engine::RectTransform>(h->GetComponent<engine::RectTransform>()));
    Turn(rectBtnImgPhoto);
    Turn(rectFlute);
    if (isPianoShown) {
        SetY(rectBtnImgPhoto, isRotated ? Constants::PHOTO_POS_Y_PIANO : Constants::PHOTO_POS_Y);
        SetY(rectFlute, isRotated ? Constants::FLUTE_POS_Y_PIANO : Constants::FLUTE_POS_Y_NOT_ROTATED);
    } else {
        // With the piano hidden only the instrument changes height; the photograph's is
        // PHOTO_POS_Y for both turns.
        SetY(rectFlute, isRotated ? Constants::FLUTE_POS_Y : Constants::FLUTE_POS_Y_NOT_ROTATED);
    }
    // The fixed heights above suit one screen shape; a scene with a layout fits the turned
    // pictures between the top bar and the controls on every shape.
    if (auto* layout = engine::Engine::Current().FindObjectOfType<ScreenLayout>()) layout->Apply();
}

void OutputController::ShowHidePiano() {
    isPianoShown = !isPianoShown;
    SetActive(piano, isPianoShown);
    for (auto& go : toDisablePianoObjects) SetActive(go, !isPianoShown);
    // Entry j of the chosen list belongs to object j; the first list is for the piano shown, the
    // second for it hidden.
    const auto& positions = isPianoShown ? newObjectsPianoPositions : objectsPianoPositions;
    for (std::size_t j = 0; j < toRepositionPianoObjects.size(); ++j) {
        // A list that is too short ends the loop with one error; the objects before this one have
        // already been moved.
        if (j >= positions.size()) {
            engine::Log::Error("There is no piano position " + std::to_string(j) + " for '" +
                               (toRepositionPianoObjects[j] ? toRepositionPianoObjects[j]->gameObject().name() : "?") + "'");
            break;
        }
        if (auto* rt = toRepositionPianoObjects[j].get()) rt->SetAnchoredPosition(positions[j]);
    }
    // Only the turned heights depend on the piano. Upright, RotateFlute uses the same two values
    // with it shown or hidden.
    if (isRotated) {
        SetY(rectBtnImgPhoto, isPianoShown ? Constants::PHOTO_POS_Y_PIANO : Constants::PHOTO_POS_Y);
        SetY(rectFlute, isPianoShown ? Constants::FLUTE_POS_Y_PIANO : Constants::FLUTE_POS_Y);
    }
    if (auto* aligner = engine::Engine::Current().FindObjectOfType<ObjectsAligner>())
        aligner->RepositionTxtCurrentNote(isPianoShown);
    // Comes last so that the layout, which reads isPianoShown itself, has the final word over the
    // fixed positions set above.
    if (auto* layout = engine::Engine::Current().FindObjectOfType<ScreenLayout>()) layout->Apply();
}
