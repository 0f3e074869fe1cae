#pragma once
// The tunes on the main screen: the button `btnTunes`, the page `TunesPage` to pick a tune from
// the book (with the tab and transposition options), and the tune view `TuneView`, a panel over
// the bottom of the chart with the transport (play / pause, stop, tempo, A–B loop) and the
// tune on a staff with whistle tab under each note, the note that sounds highlighted.
//
// The player (tunes::TunePlayer) moves the chart itself through the main scene's note
// setting, so the fingering, the name, the staff note and the 3D hands follow the tune.

#include <string>

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class InputController;
namespace tunes {
struct Tune;
}

namespace scenes {

struct SceneOptions;

struct TunesUi {
    engine::Button* btnTunes = nullptr;
    engine::GameObject* page = nullptr;  ///< TunesPage
    engine::GameObject* view = nullptr;  ///< TuneView
};

/// The line under a tune's title in the book: its rhythm, key and origin as its ABC file writes
/// them ("jig  ·  Dmix  ·  Ireland") — the file's own words, like its title, not phrases.
std::string TuneAbout(const tunes::Tune& tune);

/// Builds the three under `canvas` (the button on `chart`), their controller object "Tunes"
/// with the book and the player, and registers the page with the Escape key.
TunesUi BuildTunesUi(engine::GameObject& canvas, engine::GameObject& chart, InputController& input,
                     const SceneOptions& options);

}  // namespace scenes
