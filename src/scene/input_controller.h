#pragma once
// InputController: wires the main scene's buttons and keys to the main scene controller and
// the display. Escape sends the application to the background on Android and quits elsewhere;
// S saves a screenshot ("test.png").
//
// The two page toggles of the top bar, the flute title and the note name open or close a page;
// the page's flag (kept by the display) and its top-bar triangle follow the page, so a page
// closes with one press however it was opened. A page closes also with its close button, a tap
// on its shade (a page object that is a button) and a tap on the row already chosen. Usage
// events name the page's state before the click: a click that opens a page logs the message
// that begins with "closed". The piano buttons' markers show while the piano is on.

#include <vector>

#include "engine/ui/button.h"
#include "scene/long_press_button.h"
#include "services/analytics_manager.h"

class FocusRing;
class MainSceneController;
class OutputController;

class InputController : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    std::vector<engine::Ref<engine::Button>> btnNaming;
    engine::Ref<engine::Button> btnCurrentNote;
    std::vector<engine::Ref<engine::Button>> btnFingering;
    std::vector<engine::Ref<engine::Button>> btnYouTube;
    engine::Ref<engine::Button> btnHelp;
    engine::Ref<engine::Button> btnHelp3d;
    std::vector<engine::Ref<engine::Button>> btnPiano;
    engine::Ref<engine::Button> btnImgPhoto;
    engine::Ref<engine::Button> btnFlute;
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnPlayStaff;
    engine::Ref<engine::Button> btnNotesType;
    engine::Ref<engine::Button> btnHideNamingPage;
    engine::Ref<engine::Button> btnHideFingeringPage;
    engine::Ref<LongPressButton> btnUp;
    engine::Ref<LongPressButton> btnDown;
    engine::Ref<engine::Button> btnNextVariant;
    engine::Ref<engine::Button> btnPrevVariant;
    /// Pages over the chart that Escape closes (the last one open first) instead of leaving.
    std::vector<engine::Ref<engine::GameObject>> pagesClosedByEscape;

    engine::Ref<MainSceneController> sceneController;
    engine::Ref<OutputController> outputController;
    engine::Ref<FocusRing> focusRing;  ///< optional: Tab and Enter do nothing without it

    // Handlers ------------------------------------------------------------------------------
    void OnBtnPlayClick();
    void OnBtnNextVariantClick();
    void OnBtnPrevVariantClick();
    void OnHelpButtonClick();
    void OnHelp3dButtonClick();
    void OnYoutubeButtonClick();
    void OnPianoButtonClick();
    void OnBtnFingeringClick();
    void OnBtnNamingClick();
    void OnBtnImgPhotoClick();
    void OnBtnCurrentNoteClick();
    void OnBtnNotesTypeClick();
    void OnBtnUpClick();
    void OnBtnUpHold();
    void OnBtnDownClick();
    void OnBtnDownHold();
    /// Hides the open-page marker (child 0) of every naming and fingering button.
    void DisableTopBarTriangles();
    /// Closes whichever page is open: its flag, its triangles and the page itself. The close
    /// buttons, a tap on a page's shade and a tap on the row already chosen call it.
    void ClosePages();
    /// The close buttons: close, and log as the top bar's toggle does.
    void OnBtnHideFingeringPageClick();
    void OnBtnHideNamingPageClick();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OpenPhraseLink(const char* key, AnalyticsEvents event);
    std::vector<int> subscriptions_;
    bool escapeClosesPage_ = false;  ///< the Escape held down found a page open
};
