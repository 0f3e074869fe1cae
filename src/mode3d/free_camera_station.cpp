/*
 * Compares the stations' current position with its own index every frame and touches the camera
 * only when the answer changes.
 */
#include "mode3d/free_camera_station.h"

#include "engine/core/engine.h"
#include "mode3d/control_camera.h"
#include "mode3d/touch_camera.h"

void FreeCameraStation::Update() {
    const ControlCamera* c = stations.get();
    const bool free = c && c->currentPosition == station;
    TouchCamera* t = touch.get();
    if (t && t->enabled() != free) t->SetEnabled(free);
    if (free == free_) return;
    free_ = free;
    if (engine::Camera* cam = GetComponent<engine::Camera>()) {
        cam->orthographic = free;
        // Set on entry only, so a pinch made afterwards keeps its size.
        if (free) cam->orthographicSize = orthographicSize;
        engine::Engine::Current().MarkVisualChange();
    }
}
