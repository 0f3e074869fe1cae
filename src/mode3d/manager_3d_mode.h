#pragma once
// Manager3dMode: the 3D instrument's manager. When enabled it becomes Instance and rewires the
// main scene for 3D (Create3dMode): a panorama button first on the canvas, the 3D-mode button's
// listener, the camera stations, the 2D instrument and photograph hidden, and the display's
// hole markers replaced by the 3D holes. PlayNote makes the hands take the fingering of a holes
// string (the animator's state of that name, "None" for an empty one); the 3D-mode button
// hides and shows the hands. ShowFamily shows one family's instrument (each has its own body,
// holes and hands) and hands its holes to the display.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/animator.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/ui/button.h"

class ControlCamera;

class Manager3dMode : public engine::Component {
public:
    /// The most recently enabled instance, or nullptr (none, or it has gone).
    static Manager3dMode* Instance() { return instance_.get(); }

    // Scene configuration -------------------------------------------------------------------
    std::vector<engine::Ref<engine::GameObject>> holes;  ///< entry i is hole number i
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SkinnedMeshRenderer> handsMesh;
    /// One family's instrument: shown while its family's flute is, with its own holes and hands.
    struct Instrument {
        std::string family;
        engine::Ref<engine::GameObject> root;
        std::vector<engine::Ref<engine::GameObject>> holes;
        engine::Ref<engine::Animator> animator;
        engine::Ref<engine::SkinnedMeshRenderer> handsMesh;
    };
    /// Every family's instrument; the first is shown until ShowFamily says otherwise, and the
    /// three fields above are its holes and hands.
    std::vector<Instrument> instruments;

    // State ---------------------------------------------------------------------------------
    engine::Ref<engine::Button> button3DMode;
    engine::Ref<engine::Button> buttonPanorama;
    int numMod = 0;  ///< 0 while the hands are shown, -1 while hidden
    engine::Ref<ControlCamera> controlCamera;

    void Create3dMode();
    /// Plays the hand pose named by the holes string `nameNote` ("None" when it is empty).
    void PlayNote(const std::string& nameNote);
    void OnClickPanorama();
    void OnButton3dMode();
    /// Shows the instrument of `family` (the first one when none is of that family), hides the
    /// others, makes its holes the display's hole markers and its hands the ones posed and
    /// hidden. The hands stay hidden if they were.
    void ShowFamily(const std::string& family);
    /// The family of the instrument shown; empty without instruments.
    const std::string& ShownFamily() const { return shownFamily_; }

protected:
    void OnEnable() override;
    /// A destroyed instance is absent: its handle must not outlive its engine (a new engine
    /// gives out the same object ids again).
    void OnDestroy() override;

private:
    static inline engine::Ref<Manager3dMode> instance_;
    std::string shownFamily_;
};
