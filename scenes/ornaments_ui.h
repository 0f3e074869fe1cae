#pragma once
// The main screen's ornaments: the button `btnOrnaments` on the chart, the page
// `OrnamentsPage` (its list, speed control and loop switch) over everything, the OrnamentPlayer
// that steps the hole markers, and the moving-finger marks given to the hole markers of either
// edition. Built with one call from BuildMain, after the display and the 3D edition exist.

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class MainSceneController;
class OutputController;
class OrnamentPlayer;
class OrnamentsPage;

namespace scenes {

struct OrnamentsUi {
    engine::Button* open = nullptr;  ///< btnOrnaments
    OrnamentsPage* page = nullptr;   ///< on the page's root, "OrnamentsPage"
    OrnamentPlayer* player = nullptr;
};

OrnamentsUi BuildOrnamentsUi(engine::GameObject& canvas, engine::GameObject& chart, MainSceneController& scene,
                             OutputController& output);

}  // namespace scenes
