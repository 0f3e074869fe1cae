#pragma once
// OutputController: draws the current note of the main scene — closed, half-closed and open
// holes, the fingering photograph, the staff note, the name in the current naming convention,
// the variant label, the flute's name and the play icon — and shows or hides the two pages.
// It keeps no catalogue state: the main scene controller says what to show.
//
// Hole markers: each entry of `holes` has child 1, the closed marker, whose child 0 is the
// half picture and child 1 the full picture. Holes string: tokens cut at single spaces; a
// one-character token is a closed hole, a longer one a half-closed hole named by its first
// character; half holes are applied first, closed ones after.
//
// Variant label: "Fingering 2 of 3" (phrase "VariantOf", {0} the place, {1} the count) and, on
// a second line, the variant's reason in the current language when it has one. Staff note: its
// child OCTAVE_ABOVE_MARK (the 8 over the clef) is shown for notes written an octave below
// their sound. Name: the text, with the octave dots of a movable naming drawn (note_label_view.h).
//
// Instrument families: ShowInstrument(flute) shows the flute's family's instrument picture with
// the 2D hole markers moved onto its holes, picks that family's fingering photographs (see
// FamilyPhotoName) and, in the 3D edition, has the 3D mode show that family's instrument.

#include <memory>
#include <string>
#include <vector>

#include "accessibility/fingering_description.h"
#include "catalogue/flute.h"
#include "catalogue/note.h"
#include "catalogue/note_naming.h"
#include "display/instrument_pictures.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/singleton.h"

class OutputController : public Singleton<OutputController> {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::Text> txtCurrentNote;
    std::vector<engine::Ref<engine::GameObject>> holes;
    bool enableEditorVisualization = false;
    engine::Ref<engine::Image> imgPhoto;
    engine::Ref<engine::GameObject> variantsPanel;
    engine::Ref<engine::Text> txtVariant;
    engine::Ref<engine::Text> txnNotesType;
    engine::Ref<engine::GameObject> fingeringPage;
    engine::Ref<engine::GameObject> namingPage;
    engine::Ref<engine::GameObject> staffNotesParent;
    engine::Ref<engine::Image> btnPlayImage;
    std::shared_ptr<engine::Sprite> playButtonImage;
    std::shared_ptr<engine::Sprite> stopButtonImage;
    engine::Ref<engine::Image> imgIcon;
    std::vector<std::shared_ptr<engine::Sprite>> imgIcons;
    engine::Ref<engine::GameObject> textPositionCamera3D;
    engine::Ref<engine::GameObject> piano;
    std::vector<engine::Ref<engine::GameObject>> toDisablePianoObjects;
    std::vector<engine::Ref<engine::RectTransform>> toRepositionPianoObjects;
    std::vector<glm::vec2> objectsPianoPositions;
    std::vector<glm::vec2> newObjectsPianoPositions;
    engine::Ref<engine::RectTransform> rectBtnImgPhoto;
    engine::Ref<engine::RectTransform> rectFlute;
    engine::Ref<engine::RectTransform> rectCurrentNote;
    /// Picture of the octave dots over and under a jianpu numeral (a square without one).
    std::shared_ptr<engine::Sprite> octaveDot;

    /// The child of a staff note that marks its clef as sounding an octave above.
    static constexpr const char* OCTAVE_ABOVE_MARK = "Octave8";

    engine::Ref<engine::Image> imgFlute;              ///< the 2D instrument picture (parent of the 2D hole markers)
    std::vector<InstrumentPicture> instrumentPictures;  ///< every family's picture and holes

    // Showing a note ------------------------------------------------------------------------
    void SetCurrentNote(const Note& note, const std::string& namingByConvention, int variant = 0);
    void SetCurrentNote(const Note& note, const NoteLabel& name, int variant = 0);
    void UpdateNaming(const Note& note, const std::string& namingByConvention);
    void UpdateNaming(const Note& note, const NoteLabel& name);
    /// "Fingering 2 of 3", and the reason's text in the current language on a second line.
    static std::string VariantLabel(const Note& note, int variant);
    /// The same in the language of `text` (the printed chart's).
    static std::string VariantLabel(const Note& note, int variant, const PhraseLookup& text);
    void DisableHolesAll();
    void EnableHoles(const std::vector<int>& list, bool isHalf = false);
    void SetHoleState(int index, bool isActive, bool isHalf = false);
    void ResetHoles();
    void DisableStaffNotesAll();
    void SetStaffNoteState(const std::string& staffNoteName, bool isActive);
    void LoadStaffNotes();
    void LoadFlutePhotos();
    std::shared_ptr<engine::Sprite> GetPhotoByName(const std::string& name) const;
    void UpdatePhoto(std::shared_ptr<engine::Sprite> photo);
    void SetPlayButtonState(bool isPlaying);
    void UpdateFluteName(const std::string& text);
    /// Shows the pictures of `flute`'s family: instrument picture, marker places, photographs,
    /// 3D instrument. Call it on every flute switch, before the flute's note is shown.
    void ShowInstrument(const Flute& flute);
    /// The family whose pictures are shown.
    const std::string& CurrentFamily() const { return currentFamily_; }

    // Pages ---------------------------------------------------------------------------------
    void SetFingeringPageActiveState(bool isActive);
    void SetNamingPageActiveState(bool isActive);
    bool IsFingeringPageActive() const { return isFingeringPageActive; }
    void SetIsFingeringPageActive(bool v) { isFingeringPageActive = v; }
    bool IsNamingPageActive() const { return isNamingPageActive; }
    void SetIsNamingPageActive(bool v) { isNamingPageActive = v; }

    // Piano layout and instrument turn ------------------------------------------------------
    void RotateFlute();
    void ShowHidePiano();

    // State ---------------------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> staffNotes;
    std::vector<std::string> wholeHolesIndexes;
    std::vector<char> halfHolesIndexes;
    std::vector<std::shared_ptr<engine::Sprite>> flutePhotos;
    bool isPianoShown = false;
    bool isRotated = false;
    bool isNamingPageActive = false;
    bool isFingeringPageActive = false;

protected:
    void Awake() override;

private:
    /// The marker objects of one hole; false (and a warning) when the hole is not usable.
    bool HoleMarkers(int index, engine::GameObject*& closed, engine::GameObject*& half, engine::GameObject*& full);
    std::string showingNote_;  ///< for warnings: the note and variant being drawn
    std::string currentFamily_{DEFAULT_FLUTE_FAMILY};
};
