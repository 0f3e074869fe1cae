/*
 * Keeps the selection of flute, note, variant and naming convention, and passes each change on to
 * the display, the keyboard and the usage events. The current flute and note are pointers into the
 * flutes vector, so that vector and its note lists must not be resized or replaced once Start has
 * set them. Start loads the catalogue first; until that succeeds ready_ stays false and the
 * operations that need a selection return at once. Methods that select by name or by step change
 * the state first and then redraw from it.
 */
#include "scene/main_scene_controller.h"

#include "audio/audio_controller.h"
#include "catalogue/catalogue_check.h"
#include "catalogue/pitch.h"
#include "engine/platform/settings.h"
#include "catalogue/resources_loader.h"
#include "display/output_controller.h"
#include "frame/functions_library.h"
#include "keyboard/keyboard_controller.h"
#include "scene/input_controller.h"
#include "services/ads_manager.h"
#include "services/analytics_manager.h"
#include "services/rate_box.h"
#include "services/rate_box_setup.h"

void MainSceneController::Awake() {
    inputController = GetComponent<InputController>();
    keyboardController = GetComponent<KeyboardController>();
}

void MainSceneController::Start() {
    // A failed load ends the start here: no rows, keyboard, banner or rating prompt are set up,
    // and the error message stays on screen.
    if (!LoadCatalogue()) return;
    namesAsWritten = engine::Engine::Current().settings().GetInt(NAMES_AS_WRITTEN_KEY, 0) != 0;
    outputController = GetComponent<OutputController>();
    if (OutputController* out = outputController.get()) {
        out->LoadFlutePhotos();
        out->LoadStaffNotes();
    }
    // Indexes count from 0, so these lines need at least three flutes and at least thirteen notes
    // in the third. They must come after LoadCatalogue, which runs the start-up checks.
    currentFlute = &flutes[2];
    currentNote = &currentFlute->notes[12];
    currentNamingConventionIndex = 0;
    if (OutputController* out = outputController.get()) out->ShowInstrument(*currentFlute);
    if (OutputController* out = outputController.get())
        out->SetCurrentNote(*currentNote, NameNote(namingProperties[0], currentFlute, *currentNote, namesAsWritten), 0);
    for (auto& naming : namingProperties) naming.Initialize(namingPrefab, namingListParent.get());
    for (auto& flute : flutes) flute.Initialize(flutesFingeringPrefab, flutesFingeringListParent.get());
    // Turned on after both lists have been initialized. The indexes match currentFlute and
    // currentNamingConventionIndex, so the lists show the same choice as the state.
    flutes[2].SetTougleState(true);
    namingProperties[0].SetTougleState(true);
    if (KeyboardController* k = keyboardController.get()) k->GenerateKeyboard(currentFlute->notes);
    if (AdsManager* ads = Singleton<AdsManager>::Instance()) ads->ShowBannerAD();
    // The prompt gets its texts before it is asked to show itself.
    RateBoxLocalization();
    Invoke(&MainSceneController::ShowReteBox, 10.0f);
}

// Loads in stages, each run only if the one before left error empty. ready_ is set as the last
// step, so a partly loaded catalogue never counts as ready.
bool MainSceneController::LoadCatalogue() {
    std::string error;
    flutes = ResourcesLoader::LoadFlutes(&error);
    if (error.empty()) namingProperties = ResourcesLoader::LoadNamingConventions(&error);
    if (error.empty()) {
        // Each problem is logged but the first one alone goes to the screen: three problems give
        // three log entries and one message.
        for (const CatalogueProblem& p : CheckStartupInvariants(flutes, namingProperties)) {
            engine::Log::Error(p.ToString());
            if (error.empty()) error = p.ToString();
        }
    }
    if (!error.empty()) {
        ShowCatalogueError(error);
        return false;
    }
    // An unreadable key does not stop the start; it costs a warning. An empty keyNote is accepted
    // without one.
    for (const Flute& flute : flutes)
        if (!flute.keyNote.empty() && !ParsePitch(flute.keyNote))
            engine::Log::Warning(ResourcesLoader::fluteSettingsPath + ": keyNote \"" + flute.keyNote + "\" of flute \"" +
                                 flute.name + "\" is not a pitch name; its names are counted from C and spelled both ways");
    ready_ = true;
    return true;
}

void MainSceneController::ShowCatalogueError(const std::string& message) {
    if (engine::GameObject* chart = chartRoot.get()) chart->SetActive(false);
    if (engine::GameObject* panel = catalogueErrorPanel.get()) panel->SetActive(true);
    if (engine::Text* t = txtCatalogueError.get())
        // The heading in the user's language; the fault itself names files and members as the log does.
        t->SetText(engine::Engine::Current().localization().Text("Catalogue error") + "\n" + message);
}

// Gives an empty label while no note is selected.
NoteLabel MainSceneController::DisplayedName() const {
    return currentNote ? GetNoteLabel(currentNote->name) : NoteLabel{};
}

NoteLabel MainSceneController::GetNoteLabel(const std::string& name) const {
    // Also covers the time before the catalogue is loaded: index 0 with an empty list fails the
    // test and gives an empty label.
    if (currentNamingConventionIndex < 0 || currentNamingConventionIndex >= static_cast<int>(namingProperties.size()))
        return {};
    const NamingConventionProperty& convention = namingProperties[static_cast<std::size_t>(currentNamingConventionIndex)];
    // The flute's own notes are searched first because NameNote needs the note itself, not just
    // its name, to take the flute and the written setting into account.
    if (currentFlute)
        for (const Note& note : currentFlute->notes)
            if (note.name == name) return NameNote(convention, currentFlute, note, namesAsWritten);
    return {convention.GetNoteName(name), 0};
}

// The choice is stored before the ready_ test, so it is kept even when the catalogue could not be
// loaded, and Start reads it next time.
void MainSceneController::SetNamesAsWritten(bool asWritten) {
    namesAsWritten = asWritten;
    engine::Settings& settings = engine::Engine::Current().settings();
    settings.SetInt(NAMES_AS_WRITTEN_KEY, asWritten ? 1 : 0);
    settings.Save();  // a failed save is logged; the choice holds for this run
    if (!ready_) return;
    if (OutputController* out = outputController.get()) out->UpdateNaming(*currentNote, DisplayedName());
    if (KeyboardController* k = keyboardController.get()) k->UpdateNaming();
}

std::string MainSceneController::GetNoteNameWithCurrentNaming(const std::string& name) const {
    // As the chart names it: spelled by key, written or sounding; a movable convention's
    // mappings hold degrees, not note names, so a plain lookup would find nothing.
    return GetNoteLabel(name).text;
}

// Selects the first flute with that name and starts it at its thirteenth note and first variant.
// An unknown name keeps the old selection, though the display is still refreshed and the event
// logged. The keyboard is rebuilt only when the caller asks for it.
void MainSceneController::SetFluteByName(const std::string& name, bool generateKeyboard) {
    if (!ready_) return;
    for (auto& flute : flutes)
        if (flute.name == name) {
            currentFlute = &flute;
            // The note must change together with the flute: the old pointer belongs to the other
            // flute's list, and StepNote computes its position from the start of the current one.
            currentNote = &flute.notes[12];
            currentVariantIndex = 0;
            break;
        }
    OutputController* out = outputController.get();
    if (out) {
        out->UpdateFluteName(engine::Engine::Current().localization().Text(currentFlute->name));
        out->ShowInstrument(*currentFlute);
        // Page and flag are cleared together, and the markers just below, so the next press of the
        // top-bar button opens the page again.
        out->SetFingeringPageActiveState(false);
        out->SetIsFingeringPageActive(false);
    }
    if (InputController* in = inputController.get()) in->DisableTopBarTriangles();
    UpdateView();
    if (generateKeyboard)
        if (KeyboardController* k = keyboardController.get()) k->GenerateKeyboard(currentFlute->notes);
    AnalyticsManager::LogEvent(AnalyticsEvents::FluteSwitched, currentFlute->name, "");
}

// The convention is stored as an index, and an unknown name leaves it unchanged. The index must be
// set before DisplayedName is called, since the label is built from it.
void MainSceneController::SetNamingByName(const std::string& name) {
    if (!ready_) return;
    for (std::size_t i = 0; i < namingProperties.size(); ++i)
        if (namingProperties[i].name == name) {
            currentNamingConventionIndex = static_cast<int>(i);
            break;
        }
    if (InputController* in = inputController.get()) in->DisableTopBarTriangles();
    if (OutputController* out = outputController.get()) {
        out->UpdateNaming(*currentNote, DisplayedName());
        out->SetIsNamingPageActive(false);
    }
    if (KeyboardController* k = keyboardController.get()) k->UpdateNaming();
    AnalyticsManager::LogEvent(AnalyticsEvents::NamingSwithced,
                               namingProperties[static_cast<std::size_t>(currentNamingConventionIndex)].name, "");
}

// An unknown name keeps the current note, but the view still returns to variant 0.
void MainSceneController::SetNoteByName(const std::string& name) {
    if (!ready_) return;
    for (auto& note : currentFlute->notes)
        if (note.name == name) {
            currentNote = &note;
            break;
        }
    if (OutputController* out = outputController.get()) out->SetCurrentNote(*currentNote, DisplayedName(), 0);
    currentVariantIndex = 0;
}

// Moves through the current flute's notes and wraps at both ends. With 20 notes, a step up from
// index 19 gives 20 and becomes 0; a step down from 0 gives -1 and becomes 19. Each step returns
// to the first variant.
void MainSceneController::StepNote(int delta, bool playOnSwitch) {
    if (!ready_) return;
    const auto& notes = currentFlute->notes;
    const int count = static_cast<int>(notes.size());
    // The subtraction is valid only while currentNote points into this flute's list, a rule that
    // callers of SetCurrentNoteDirect must keep too.
    int i = static_cast<int>(currentNote - notes.data()) + delta;
    if (i >= count) i = 0;
    if (i < 0) i = count - 1;
    currentNote = &currentFlute->notes[static_cast<std::size_t>(i)];
    if (OutputController* out = outputController.get()) out->SetCurrentNote(*currentNote, DisplayedName(), 0);
    currentVariantIndex = 0;
    if (playOnSwitch) PlayCurrentNote();
}

void MainSceneController::NextNote(bool playOnSwitch) { StepNote(+1, playOnSwitch); }
void MainSceneController::PrevNote(bool playOnSwitch) { StepNote(-1, playOnSwitch); }

// Wraps like StepNote: with 3 variants, a step up from 2 gives 0 and a step down from 0 gives 2.
// The event carries the index counted from 0, so the first variant is logged as 0.
void MainSceneController::StepVariant(int delta) {
    if (!ready_) return;
    const int count = static_cast<int>(currentNote->noteVariants.size());
    currentVariantIndex += delta;
    if (currentVariantIndex >= count) currentVariantIndex = 0;
    if (currentVariantIndex < 0) currentVariantIndex = count - 1;
    if (OutputController* out = outputController.get())
        out->SetCurrentNote(*currentNote, DisplayedName(), currentVariantIndex);
    AnalyticsManager::LogEvent(AnalyticsEvents::SelectedNotesVariant,
                               "Selected " + std::to_string(currentVariantIndex) + " variant for " + currentNote->name, "");
}

void MainSceneController::NextVariant() { StepVariant(+1); }
void MainSceneController::PrevVariant() { StepVariant(-1); }

// Starts the note, shows the play button as playing and schedules its reset for when the returned
// length has passed. Without a sound manager the length is 0, so the reset is scheduled with no
// delay.
void MainSceneController::PlayCurrentNote() {
    if (!ready_) return;
    // The earlier reset has to go first. If a 3 s note is replaced after 1 s, its reset would
    // otherwise switch the button back 2 s into the new note.
    StopRoutine(tempCoroutine);
    if (OutputController* out = outputController.get()) out->SetPlayButtonState(true);
    AudioController* audio = Singleton<AudioController>::Instance();
    const float length = audio ? audio->PlaySound(currentNote->audioClipName, false, false) : 0.0f;
    // The routine can outlast this call, so it holds a Ref and tests it when the delay is over.
    engine::Ref<MainSceneController> self(this);
    tempCoroutine = StartRoutine(FunctionsLibrary::CallWithDelay(
        [self] {
            if (MainSceneController* c = self.get()) c->ResetPlayButton();
        },
        length));
}

void MainSceneController::StopTempCoroutine() { StopRoutine(tempCoroutine); }

// Reached through the delayed routine; it changes the button alone and does not stop the sound.
void MainSceneController::ResetPlayButton() {
    if (OutputController* out = outputController.get()) out->SetPlayButtonState(false);
}

void MainSceneController::UpdateView() {
    if (!ready_) return;
    if (OutputController* out = outputController.get()) out->SetCurrentNote(*currentNote, DisplayedName(), 0);
}

void MainSceneController::RateBoxLocalization() {
    engine::Engine& e = engine::Engine::Current();
    RateBoxSetup* setup = e.FindObjectOfType<RateBoxSetup>();
    if (!setup) {
        engine::Log::Warning("The main scene has no rating prompt set-up; the rating prompt is not shown");
        return;
    }
    const engine::Localization& l = e.localization();
    setup->title = l.Text("RateBox title");
    setup->message = l.Text("RateBox message");
    setup->rateButton = l.Text("RateBox rateButton");
    setup->postponeButton = l.Text("RateBox postponeButton");
    setup->rejectButton = l.Text("RateBox rejectButton");
    // A rating box on the same object as the set-up is preferred, and one elsewhere in the scene
    // is the fallback. The texts are filled in above because ApplySetup is handed the set-up as it
    // stands.
    RateBox* box = setup->GetComponent<RateBox>();
    if (!box) box = e.FindObjectOfType<RateBox>();
    if (box) box->ApplySetup(*setup);
}

// The box is looked up when the delay ends, so a scene without one simply shows no prompt.
void MainSceneController::ShowReteBox() {
    if (RateBox* box = engine::Engine::Current().FindObjectOfType<RateBox>()) box->Show();
}
