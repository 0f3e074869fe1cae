/*
 * Lists the current note's ornaments as buttons and hands the chosen one to the player. Start
 * makes a hidden row for each kind, Open shows and orders those the note takes, and a click leads
 * to Choose, which closes the page and starts playing. Choose also notes which note and variant
 * were current; Update compares them each frame and stops the player once either differs.
 */
#include "ornaments/ornaments_page.h"

#include <cctype>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/ui/button.h"
#include "ornaments/ornament_player.h"
#include "ornaments/ornament_steps.h"
#include "scene/main_scene_controller.h"

namespace {

constexpr float kSpeedStep = 0.25f;

// A phrase without text shows its key, so a label is not left blank.
std::string Say(const std::string& key) {
    const std::string text = engine::Engine::Current().localization().Text(key);
    return text.empty() ? key : text;
}

/// The current note's index in its instrument, or false when there is none.
bool CurrentIndex(const MainSceneController& scene, std::size_t& index) {
    if (!scene.currentFlute || !scene.currentNote || scene.currentFlute->notes.empty()) return false;
    const Note* first = scene.currentFlute->notes.data();
    // The index is the pointer's distance from the first note, so currentNote must point into this
    // flute's own list; a copy held elsewhere has no index.
    if (scene.currentNote < first || scene.currentNote >= first + scene.currentFlute->notes.size()) return false;
    index = static_cast<std::size_t>(scene.currentNote - first);
    return true;
}

}  // namespace

std::string OrnamentsPage::PhraseKey(OrnamentKind kind) {
    std::string name(OrnamentKindName(kind));
    // The cast matters: toupper is undefined for a negative char. A stored name "longRoll" gives
    // "OrnamentLongRoll".
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return "Ornament" + name;
}

void OrnamentsPage::Start() {
    ShowSpeed();
    if (engine::Toggle* t = togLoop.get()) {
        // The handler holds a Ref and tests it at each call, so it doesn't rely on the page still
        // being there when the toggle changes.
        engine::Ref<OrnamentsPage> self(this);
        t->onValueChanged.Add([self](bool on) {
            if (OrnamentsPage* p = self.get())
                if (OrnamentPlayer* pl = p->player.get()) pl->loop = on;
        });
    }
    // One row per kind, made once: opening the page shows the note's rows in its order, so
    // the page makes no objects however often it opens.
    engine::Engine& e = engine::Engine::Current();
    for (std::size_t k = 0; k < kOrnamentKinds.size(); ++k) {
        // Row k stands for the kind of value k, and Open finds rows by that value. Leaving one out
        // here would shift all rows after it.
        const auto kind = static_cast<OrnamentKind>(k);
        engine::GameObject& row = e.Instantiate(rowTemplate);
        if (engine::RectTransform* parent = list.get()) row.SetParent(&parent->gameObject(), false);
        row.SetName("Ornament_" + std::string(OrnamentKindName(kind)));
        if (auto* button = row.GetComponent<engine::Button>()) {
            engine::Ref<OrnamentsPage> self(this);
            button->onClick.Add([self, kind] {
                if (OrnamentsPage* p = self.get()) p->Choose(kind);
            });
        }
        row.SetActive(false);
        rows_.emplace_back(&row);
    }
}

bool OrnamentsPage::IsOpen() const {
    const engine::GameObject* p = page.get();
    return p && p->activeSelf();
}

void OrnamentsPage::Open() {
    // Comes first, so the markers are back at the home fingering while the page is open.
    if (OrnamentPlayer* pl = player.get()) pl->Stop();
    // With no current note the list stays empty, and the page opens with the "none" text.
    listed_.clear();
    MainSceneController* s = scene.get();
    std::size_t index = 0;
    if (s && CurrentIndex(*s, index)) {
        listed_ = NoteOrnamentKinds(*s->currentFlute, index);
        if (engine::Text* t = txtNote.get()) t->SetText(s->GetNoteNameWithCurrentNaming(s->currentNote->name));
    }
    // Rows are shared between notes, so those of the last opening must go before this note's are
    // shown.
    for (auto& row : rows_)
        if (engine::GameObject* r = row.get()) r->SetActive(false);
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        // For kinds 2 and 0 in that order, rows_[2] goes to place 0 and rows_[0] to place 1.
        // Labels are set at each opening, so they follow a change of language.
        const auto k = static_cast<std::size_t>(listed_[i]);
        engine::GameObject* row = k < rows_.size() ? rows_[k].get() : nullptr;
        if (!row) continue;
        row->SetSiblingIndex(static_cast<int>(i));  // the catalogue's order
        if (engine::GameObject* label = row->FindChild("Label"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(Say(PhraseKey(listed_[i])));
        row->SetActive(true);
    }
    if (engine::Text* none = txtNone.get()) {
        none->SetText(Say("OrnamentsNone"));
        none->gameObject().SetActive(listed_.empty());
    }
    ShowSpeed();
    if (engine::GameObject* p = page.get()) p->SetActive(true);
}

void OrnamentsPage::Close() {
    if (engine::GameObject* p = page.get()) p->SetActive(false);
}

void OrnamentsPage::Choose(OrnamentKind kind) {
    // Closes before the checks, so a choice that can't be played still leaves the page.
    Close();
    MainSceneController* s = scene.get();
    OrnamentPlayer* pl = player.get();
    std::size_t index = 0;
    if (!s || !pl || !CurrentIndex(*s, index)) return;
    const auto& variants = s->currentNote->noteVariants;
    const int v = s->currentVariantIndex;
    // The home fingering is that of the variant on show; an index outside the list gives an empty
    // one.
    const std::string home = v >= 0 && v < static_cast<int>(variants.size()) ? variants[static_cast<std::size_t>(v)].holesIndexes : "";
    if (pl->Play(*s->currentFlute, index, kind, home)) {
        // Set only when something plays. Update compares this pointer and never reads through it.
        playingNote_ = s->currentNote;
        playingVariant_ = v;
    }
}

void OrnamentsPage::SlowerSpeed() {
    // Limited here as well as in SetSpeed, which would log a warning: at 0.25 a further step down
    // would ask for 0.
    if (OrnamentPlayer* pl = player.get()) pl->SetSpeed(std::max(OrnamentPlayer::kMinSpeed, pl->speed() - kSpeedStep));
    ShowSpeed();
}

void OrnamentsPage::FasterSpeed() {
    if (OrnamentPlayer* pl = player.get()) pl->SetSpeed(std::min(OrnamentPlayer::kMaxSpeed, pl->speed() + kSpeedStep));
    ShowSpeed();
}

void OrnamentsPage::ShowSpeed() {
    const OrnamentPlayer* pl = player.get();
    // Rounds rather than cuts off, so a product just under 75 still reads "75 %". Without a player
    // it shows 100.
    if (engine::Text* t = txtSpeed.get())
        t->SetText(Say("OrnamentsSpeed") + "\n" + std::to_string(static_cast<int>(std::lround((pl ? pl->speed() : 1.0f) * 100))) + " %");
}

void OrnamentsPage::Update() {
    if (IsOpen() && engine::Engine::Current().input().GetKeyDown(engine::KeyCode::Escape)) Close();
    OrnamentPlayer* pl = player.get();
    const MainSceneController* s = scene.get();
    if (pl && pl->IsPlaying() && s && (s->currentNote != playingNote_ || s->currentVariantIndex != playingVariant_))
        pl->Stop(false);  // the new note is on the markers already
}
