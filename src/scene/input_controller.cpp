/*
 * Turns button clicks, held buttons and key presses into calls on the scene controller and the
 * display. Awake attaches the ordinary button handlers once, while the up and down buttons are
 * subscribed in OnEnable and released in OnDisable. Update polls the keys and calls the same
 * handlers, so a key and its button behave alike. The page handlers keep three things in step: the
 * page object, the flag held by the output controller and the marker on the top-bar buttons. The
 * controllers are looked up again at each use, and a step whose controller is missing is skipped.
 */
#include "scene/input_controller.h"

#include <utility>

#include "accessibility/focus_ring.h"
#include "audio/audio_controller.h"
#include "display/output_controller.h"
#include "engine/core/engine.h"
#include "scene/main_scene_controller.h"
#include "services/analytics_manager.h"

namespace {
using engine::Button;
using engine::Ref;

// Adds a member function as a click handler. A missing button is logged and skipped, so one gap in
// the scene does not stop the wiring of the others.
void Wire(const Ref<Button>& b, InputController* self, void (InputController::*handler)()) {
    Button* button = b.get();
    if (!button) {
        engine::Log::Error("A button of the main screen is missing from the scene");
        return;
    }
    // The callback holds a Ref instead of the raw pointer and tests it at each click, so a click
    // that comes when the controller can no longer be reached does nothing.
    Ref<InputController> ref(self);
    button->onClick.Add([ref, handler] {
        if (InputController* c = ref.get()) (c->*handler)();
    });
}

// Child 0 of a button is taken to be its marker, so the order of a button's children matters. Null
// entries and buttons without children are passed over.
void SetTriangles(const std::vector<Ref<Button>>& buttons, bool shown) {
    for (auto& b : buttons)
        if (b && b->gameObject().ChildCount() > 0) b->gameObject().Child(0)->SetActive(shown);
}

// A page that is not set counts as hidden.
bool Shown(const Ref<engine::GameObject>& page) { return page && page->activeSelf(); }

// Read at each call, so an event carries the language in use at that moment.
std::string LanguageMessage() { return engine::Engine::Current().localization().languageName() + " language"; }
}  // namespace

// The controllers are fetched first because the shade wiring at the end reads the pages from
// outputController. Several buttons may share one handler, as the two play buttons do.
void InputController::Awake() {
    sceneController = GetComponent<MainSceneController>();
    outputController = GetComponent<OutputController>();
    Wire(btnPlay, this, &InputController::OnBtnPlayClick);
    Wire(btnPlayStaff, this, &InputController::OnBtnPlayClick);
    Wire(btnNextVariant, this, &InputController::OnBtnNextVariantClick);
    Wire(btnPrevVariant, this, &InputController::OnBtnPrevVariantClick);
    Wire(btnHelp, this, &InputController::OnHelpButtonClick);
    Wire(btnHelp3d, this, &InputController::OnHelp3dButtonClick);
    for (auto& b : btnPiano) Wire(b, this, &InputController::OnPianoButtonClick);
    for (auto& b : btnFingering) Wire(b, this, &InputController::OnBtnFingeringClick);
    for (auto& b : btnNaming) Wire(b, this, &InputController::OnBtnNamingClick);
    Wire(btnImgPhoto, this, &InputController::OnBtnImgPhotoClick);
    Wire(btnFlute, this, &InputController::OnBtnImgPhotoClick);
    Wire(btnCurrentNote, this, &InputController::OnBtnCurrentNoteClick);
    // A close button closes, however its page was opened (a toggle here would open the page
    // again when the page was opened from the title or the note's name).
    Wire(btnHideFingeringPage, this, &InputController::OnBtnHideFingeringPageClick);
    Wire(btnHideNamingPage, this, &InputController::OnBtnHideNamingPageClick);
    Wire(btnNotesType, this, &InputController::OnBtnNotesTypeClick);
    // A page that is a button itself (its shade) closes when tapped outside its card.
    if (OutputController* o = outputController.get())
        for (const auto* page : {&o->fingeringPage, &o->namingPage})
            if (engine::GameObject* go = page->get())
                if (auto* shade = go->GetComponent<Button>()) Wire(shade, this, &InputController::ClosePages);
}

// Subscribes the up and down buttons, each with a click and a hold handler. It either adds four
// subscriptions or, when one of the two buttons is missing, none.
void InputController::OnEnable() {
    subscriptions_.clear();
    Ref<InputController> ref(this);
    auto call = [ref](void (InputController::*handler)()) {
        return [ref, handler] {
            if (InputController* c = ref.get()) (c->*handler)();
        };
    };
    LongPressButton* up = btnUp.get();
    LongPressButton* down = btnDown.get();
    if (!up || !down) {
        engine::Log::Error("The up or down button of the main screen is missing from the scene");
        return;
    }
    // OnDisable finds these handles by position: 0 up click, 1 down click, 2 up hold, 3 down hold.
    // A change of order here must be made there too.
    subscriptions_.push_back(up->OnButtonClickEvent.Add(call(&InputController::OnBtnUpClick)));
    subscriptions_.push_back(down->OnButtonClickEvent.Add(call(&InputController::OnBtnDownClick)));
    subscriptions_.push_back(up->OnButtonEvent.Add(call(&InputController::OnBtnUpHold)));
    subscriptions_.push_back(down->OnButtonEvent.Add(call(&InputController::OnBtnDownHold)));
}

void InputController::OnDisable() {
    // Any size other than four means OnEnable stopped early or the handles were already removed,
    // so the fixed indexes below would not be valid.
    if (subscriptions_.size() != 4) return;
    if (LongPressButton* up = btnUp.get()) up->OnButtonClickEvent.Remove(subscriptions_[0]);
    if (LongPressButton* down = btnDown.get()) down->OnButtonClickEvent.Remove(subscriptions_[1]);
    if (LongPressButton* up = btnUp.get()) up->OnButtonEvent.Remove(subscriptions_[2]);
    if (LongPressButton* down = btnDown.get()) down->OnButtonEvent.Remove(subscriptions_[3]);
    subscriptions_.clear();
}

// Escape is handled in two halves, key down and key up, and the release ends the frame's work
// before the other keys are looked at. The remaining keys act once per press.
void InputController::Update() {
    const engine::Input& in = engine::Engine::Current().input();
    // Escape first closes an open page (the pages in pagesClosedByEscape here when the key
    // comes up, others themselves when it goes down); only an Escape pressed with no page open
    // leaves the application.
    if (in.GetKeyDown(engine::KeyCode::Escape)) {
        // The open page is searched for under the focus ring's root; without a ring or a root none
        // is found. The result must be kept until the key comes up, because by then the page may
        // have closed itself and the release would look like a request to leave.
        FocusRing* ring = focusRing.get();
        engine::GameObject* canvas = ring ? ring->root.get() : nullptr;
        engine::GameObject* page = canvas ? FindOpenPage(*canvas) : nullptr;
        escapeClosesPage_ = page != nullptr;
        // The two list pages have no Escape of their own: their close buttons do it.
        const OutputController* output = outputController.get();
        if (page && output && page == output->fingeringPage.get()) {
            // Pressing the close button takes the same path as a click, so the flags, the markers
            // and the usage event are handled as well. For example, with the fingering page open,
            // key down closes it here and key up then stops at the pageWasOpen test.
            if (Button* close = btnHideFingeringPage.get()) close->Press();
        } else if (page && output && page == output->namingPage.get()) {
            if (Button* close = btnHideNamingPage.get()) close->Press();
        }
    }
    if (in.GetKeyUp(engine::KeyCode::Escape)) {
        // Read and reset in one step, before any return, so that the answer for this press cannot
        // leak into the next one.
        const bool pageWasOpen = std::exchange(escapeClosesPage_, false);
        // Walks the list from its end and hides a single page per press: with entries 0 and 2
        // active, the first Escape hides 2 and the second hides 0.
        for (auto page = pagesClosedByEscape.rbegin(); page != pagesClosedByEscape.rend(); ++page)
            if (engine::GameObject* p = page->get(); p && p->activeSelf()) {
                p->SetActive(false);
                return;
            }
        if (pageWasOpen) return;  // it closed itself when the key went down
        if (engine::Application::isAndroid())
            engine::Application::MoveTaskToBack();
        else
            engine::Application::Quit();
        return;
    }
    if (in.GetKeyDown(engine::KeyCode::S)) engine::Application::CaptureScreenshot("test.png");
    if (in.GetKeyDown(engine::KeyCode::Up)) OnBtnUpClick();
    if (in.GetKeyDown(engine::KeyCode::Down)) OnBtnDownClick();
    if (in.GetKeyDown(engine::KeyCode::Right)) OnBtnNextVariantClick();
    if (in.GetKeyDown(engine::KeyCode::Left)) OnBtnPrevVariantClick();
    if (in.GetKeyDown(engine::KeyCode::Space)) OnBtnPlayClick();
    if (FocusRing* ring = focusRing.get()) {
        // Either Shift key reverses the direction of Tab.
        const bool back = in.GetKey(engine::KeyCode::LeftShift) || in.GetKey(engine::KeyCode::RightShift);
        if (in.GetKeyDown(engine::KeyCode::Tab)) ring->Move(back ? -1 : 1);
        if (in.GetKeyDown(engine::KeyCode::Return)) ring->Press();
    }
}

// Works as a toggle on the sound manager's state. Without a sound manager it takes the play
// branch, and PlayCurrentNote copes with that by using a length of 0.
void InputController::OnBtnPlayClick() {
    AudioController* audio = Singleton<AudioController>::Instance();
    if (!audio || !audio->IsPlaying()) {
        if (MainSceneController* c = sceneController.get()) c->PlayCurrentNote();
        return;
    }
    // The delayed reset of the play button is cancelled because the button is reset right here;
    // audio cannot be null at this point.
    if (MainSceneController* c = sceneController.get()) c->StopTempCoroutine();
    if (OutputController* o = outputController.get()) o->SetPlayButtonState(false);
    audio->Stop();
}

void InputController::OnBtnNextVariantClick() {
    if (MainSceneController* c = sceneController.get()) c->NextVariant();
}
void InputController::OnBtnPrevVariantClick() {
    if (MainSceneController* c = sceneController.get()) c->PrevVariant();
}

// The address itself is a localized text, so the key can lead to a different page in each
// language. The event records the language along with the click.
void InputController::OpenPhraseLink(const char* key, AnalyticsEvents event) {
    engine::Application::OpenURL(engine::Engine::Current().localization().Text(key));
    AnalyticsManager::LogEvent(event, LanguageMessage(), "");
}

void InputController::OnHelpButtonClick() { OpenPhraseLink("HelpLink", AnalyticsEvents::Help_click); }
void InputController::OnHelp3dButtonClick() { OpenPhraseLink("HelpLink3d", AnalyticsEvents::Help_click); }
void InputController::OnYoutubeButtonClick() { OpenPhraseLink("YoutubeLink", AnalyticsEvents::YouTube_click); }

void InputController::OnPianoButtonClick() {
    if (OutputController* o = outputController.get()) {
        // The display flips the state first and isPianoShown is read afterwards, so the markers
        // show the new state.
        o->ShowHidePiano();
        // The piano button's marker shows while the piano is on.
        SetTriangles(btnPiano, o->isPianoShown);
    }
    AnalyticsManager::LogEvent(AnalyticsEvents::Piano_click, "", "");
}

// Opening this page closes the naming page, so the top-bar toggles never leave both open. The new
// flag is worked out from what is on screen, and the marker and the page are then set from the
// flag.
void InputController::OnBtnFingeringClick() {
    OutputController* o = outputController.get();
    if (!o) return;
    // The flag follows the page, so that a page opened another way closes with one press.
    o->SetIsFingeringPageActive(!Shown(o->fingeringPage));
    // Flag and page are both tested because one can change without the other: SetNamingByName, for
    // instance, clears the flag without touching the page here. Either one being set clears both.
    if (o->IsNamingPageActive() || Shown(o->namingPage)) {
        o->SetIsNamingPageActive(false);
        o->SetNamingPageActiveState(false);
        SetTriangles(btnNaming, false);
    }
    SetTriangles(btnFingering, o->IsFingeringPageActive());
    o->SetFingeringPageActiveState(o->IsFingeringPageActive());
    // The flag already holds the new state here. Page hidden before the click: the flag is now
    // true and "closed" is logged.
    AnalyticsManager::LogEvent(AnalyticsEvents::Fingering_click,
                               o->IsFingeringPageActive() ? "closed [TopPanel click]" : "opened [TopPanel click]", "");
}

// Mirror image of OnBtnFingeringClick with the two pages exchanged; a change to one usually
// belongs in the other.
void InputController::OnBtnNamingClick() {
    OutputController* o = outputController.get();
    if (!o) return;
    o->SetIsNamingPageActive(!Shown(o->namingPage));
    if (o->IsFingeringPageActive() || Shown(o->fingeringPage)) {
        o->SetIsFingeringPageActive(false);
        o->SetFingeringPageActiveState(false);
        SetTriangles(btnFingering, false);
    }
    SetTriangles(btnNaming, o->IsNamingPageActive());
    o->SetNamingPageActiveState(o->IsNamingPageActive());
    AnalyticsManager::LogEvent(AnalyticsEvents::NameSwitching_click,
                               o->IsNamingPageActive() ? "closed [TopPanel click]" : "opened [TopPanel click]", "");
}

void InputController::OnBtnImgPhotoClick() {
    if (OutputController* o = outputController.get()) o->RotateFlute();
}

// Here the page is switched first, and the flag, the marker and the event are then read back from
// it, so this order must stay. With no page set, Shown gives false and the flag and marker end up
// off.
void InputController::OnBtnCurrentNoteClick() {
    OutputController* o = outputController.get();
    if (!o) return;
    o->SetNamingPageActiveState(!Shown(o->namingPage));
    o->SetIsNamingPageActive(Shown(o->namingPage));
    SetTriangles(btnNaming, Shown(o->namingPage));
    AnalyticsManager::LogEvent(AnalyticsEvents::NameSwitching_click,
                               Shown(o->namingPage) ? "closed [NoteName click]" : "opened [NoteName click]", "");
}

// Same sequence as OnBtnCurrentNoteClick, for the fingering page.
void InputController::OnBtnNotesTypeClick() {
    OutputController* o = outputController.get();
    if (!o) return;
    o->SetFingeringPageActiveState(!Shown(o->fingeringPage));
    o->SetIsFingeringPageActive(Shown(o->fingeringPage));
    SetTriangles(btnFingering, Shown(o->fingeringPage));
    AnalyticsManager::LogEvent(AnalyticsEvents::Fingering_click,
                               Shown(o->fingeringPage) ? "closed [Flute click]" : "opened [Flute click]", "");
}

// A click passes true, so the new note also sounds; the hold handlers pass false and run through
// the notes silently. A hold that ends in a click therefore moves one note further and plays that
// one.
void InputController::OnBtnUpClick() {
    if (MainSceneController* c = sceneController.get()) c->NextNote(true);
}
void InputController::OnBtnUpHold() {
    if (MainSceneController* c = sceneController.get()) c->NextNote(false);
}
void InputController::OnBtnDownClick() {
    if (MainSceneController* c = sceneController.get()) c->PrevNote(true);
}
void InputController::OnBtnDownHold() {
    if (MainSceneController* c = sceneController.get()) c->PrevNote(false);
}

// The message is fixed because a close button is pressed while its page is open, which is the
// state before the click.
void InputController::OnBtnHideFingeringPageClick() {
    ClosePages();
    AnalyticsManager::LogEvent(AnalyticsEvents::Fingering_click, "opened [TopPanel click]", "");
}

void InputController::OnBtnHideNamingPageClick() {
    ClosePages();
    AnalyticsManager::LogEvent(AnalyticsEvents::NameSwitching_click, "opened [TopPanel click]", "");
}

// Clears both pages without asking which one is open, so calling it with one or both already
// closed changes nothing for them.
void InputController::ClosePages() {
    OutputController* o = outputController.get();
    if (!o) return;
    o->SetIsFingeringPageActive(false);
    o->SetIsNamingPageActive(false);
    o->SetFingeringPageActiveState(false);
    o->SetNamingPageActiveState(false);
    DisableTopBarTriangles();
}

// Changes the markers alone. The scene controller also calls it when a flute or a naming
// convention is chosen, and deals with the page flags itself.
void InputController::DisableTopBarTriangles() {
    SetTriangles(btnNaming, false);
    SetTriangles(btnFingering, false);
}
