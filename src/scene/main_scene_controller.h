#pragma once
// MainSceneController: the state of the main scene — current flute, note, fingering variant
// and naming convention — and the one place where it changes. It owns the catalogue loaded at
// start and tells the display, the keyboard, the sound manager and the usage events what each
// change calls for.
//
// Start (first frame): load the catalogue, show the third flute's thirteenth note with the
// first convention, make the rows of both lists and turn the start-up rows on, build the
// keyboard, show the banner, set up the rating prompt and ask for it 10 s later. A catalogue
// that cannot be read, or breaks what the start relies on, is shown as a message instead.

#include <string>
#include <vector>

#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"
#include "catalogue/note_naming.h"
#include "engine/core/object_template.h"
#include "engine/ui/text.h"
#include "frame/singleton.h"

class OutputController;
class KeyboardController;
class InputController;

class MainSceneController : public Singleton<MainSceneController> {
public:
    // Scene configuration -------------------------------------------------------------------
    engine::ObjectTemplate flutesFingeringPrefab;
    engine::Ref<engine::RectTransform> flutesFingeringListParent;
    engine::ObjectTemplate namingPrefab;
    engine::Ref<engine::RectTransform> namingListParent;
    /// Shown, with the message in txtCatalogueError, when the catalogue cannot be used.
    engine::Ref<engine::GameObject> catalogueErrorPanel;
    engine::Ref<engine::Text> txtCatalogueError;
    /// Hidden when the catalogue cannot be used.
    engine::Ref<engine::GameObject> chartRoot;

    // State ---------------------------------------------------------------------------------
    std::vector<Flute> flutes;
    std::vector<NamingConventionProperty> namingProperties;
    Flute* currentFlute = nullptr;
    Note* currentNote = nullptr;
    engine::Ref<OutputController> outputController;
    engine::Ref<KeyboardController> keyboardController;
    int currentVariantIndex = 0;
    int currentNamingConventionIndex = 0;
    /// Names the written notes (an octave below a whistle's sound) instead of the sounding ones;
    /// the stored setting NAMES_AS_WRITTEN_KEY, read at start.
    bool namesAsWritten = false;
    static constexpr const char* NAMES_AS_WRITTEN_KEY = "noteNamesAsWritten";
    engine::RoutineHandle tempCoroutine;
    engine::Ref<InputController> inputController;

    Note* CurrentNote() const { return currentNote; }
    void SetCurrentNoteDirect(Note* note) { currentNote = note; }
    /// False when the catalogue could not be used (the error message is on screen).
    bool ready() const { return ready_; }

    // Operations ----------------------------------------------------------------------------
    void SetFluteByName(const std::string& name, bool generateKeyboard = false);
    void SetNamingByName(const std::string& name);
    void SetNoteByName(const std::string& name);
    void NextNote(bool playOnSwitch = true);
    void PrevNote(bool playOnSwitch = true);
    void NextVariant();
    void PrevVariant();
    void PlayCurrentNote();
    void StopTempCoroutine();
    void ResetPlayButton();
    void UpdateView();
    /// The text of GetNoteLabel: a jianpu numeral without its octave dots, which only
    /// ShowNoteLabel (display/note_label_view.h) draws.
    std::string GetNoteNameWithCurrentNaming(const std::string& name) const;
    /// The current flute's note of that name as the player reads it: current convention, the
    /// written/sounding setting, spelled by the flute's key, with octave dots. A name that is no
    /// note of the flute gets the convention's plain lookup.
    NoteLabel GetNoteLabel(const std::string& name) const;
    /// Switches names between written and sounding pitch, stores the choice, redraws the name
    /// and relabels the keys.
    void SetNamesAsWritten(bool asWritten);
    /// The rating prompt's translated texts.
    void RateBoxLocalization();
    /// Asks the rating prompt to show itself (it decides whether its conditions are met).
    void ShowReteBox();

protected:
    void Awake() override;
    void Start() override;

private:
    bool LoadCatalogue();
    void ShowCatalogueError(const std::string& message);
    void StepNote(int delta, bool playOnSwitch);
    void StepVariant(int delta);
    NoteLabel DisplayedName() const;

    bool ready_ = false;
};
