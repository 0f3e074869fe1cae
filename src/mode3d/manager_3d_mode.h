#pragma once
// Manager3dMode: the 3D instrument's manager. When enabled it becomes Instance and rewires the
// main scene for 3D (Create3dMode): a panorama button first on the canvas, the 3D-mode button's
// listener, the camera stations, the 2D instrument and photograph hidden, and the display's
// hole markers replaced by the 3D holes. PlayNote makes the hands take the fingering of a holes
// string (the animator's state of that name, "None" for an empty one); the 3D-mode button
// hides and shows the hands.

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

protected:
    void OnEnable() override;
    /// A destroyed instance is absent: its handle must not outlive its engine (a new engine
    /// gives out the same object ids again).
    void OnDestroy() override;

private:
    static inline engine::Ref<Manager3dMode> instance_;
};
