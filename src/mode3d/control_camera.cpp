/*
 * Steps a camera holder through configured stations and keeps two labels in line with the current
 * index. Awake finds the camera and texts first, then takes the first station through the same
 * method that later steps use. It also changes a shared input setting, which OnDestroy puts back.
 */
#include "mode3d/control_camera.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

void ControlCamera::Awake() {
    myCamera = GetComponent<engine::Camera>();
    if (!myCamera) engine::Log::Error("ControlCamera on '" + gameObject().name() + "' has no camera on its object");
    for (auto [name, field] : {std::pair{"TextPositionCamera3D", &textCameraPosiotion},
                               std::pair{"TextPositionCamera3DAlt", &textCameraPosiotionAlt}}) {
        engine::GameObject* go = engine::GameObject::Find(name);
        *field = go ? go->GetComponent<engine::Text>() : nullptr;
        if (!*field) engine::Log::Error(std::string("ControlCamera: there is no text object named ") + name);
    }
    // One before the first station, because the call below increments before it places anything.
    currentPosition = -1;
    ClickOnPannelPanorama();
    // With no stations the step returns before it reaches the labels; this call then blanks them,
    // as index -1 has an empty label.
    NumberRome();
    engine::Input& in = engine::Engine::Current().input();
    // Must be read before the next line overwrites it, or OnDestroy would restore the wrong value.
    touchesWereMouse_ = in.simulateMouseWithTouches;
    in.simulateMouseWithTouches = true;
}

void ControlCamera::OnDestroy() { engine::Engine::Current().input().simulateMouseWithTouches = touchesWereMouse_; }

void ControlCamera::ClickOnPannelPanorama() {
    const int count = static_cast<int>(panoramaPosiotions.size());
    if (count == 0) {
        engine::Log::Error("ControlCamera on '" + gameObject().name() + "' has no stations");
        return;
    }
    ++currentPosition;
    // With three stations, 2 steps to 3 and wraps to 0.
    if (currentPosition >= count) currentPosition = 0;
    const auto i = static_cast<std::size_t>(currentPosition);
    // Without a holder nothing is placed, but the index, zoom and labels still advance.
    if (engine::GameObject* holder = main.get()) {
        holder->transform().SetLocalPosition(panoramaPosiotions[i]);
        // A station without angles of its own looks the way station 0 does; a missing entry counts
        // as no angles.
        const glm::vec3 angles = i < panoramaAngel.size() ? panoramaAngel[i] : glm::vec3(0.0f);
        // The dot product is the squared length, so the tolerance is squared too: angles shorter
        // than 1e-5 degrees count as none.
        const bool zero = glm::dot(angles, angles) < 1e-5f * 1e-5f;
        if (!zero)
            holder->transform().SetLocalEulerAngles(angles);
        else if (!panoramaAngel.empty())
            holder->transform().SetLocalEulerAngles(panoramaAngel[0]);
    }
    // A station beyond the end of the zoom list keeps the field of view already set.
    if (engine::Camera* cam = myCamera.get(); cam && i < cameraZoom.size()) {
        cam->fieldOfView = cameraZoom[i];
        engine::Engine::Current().MarkVisualChange();
    }
    NumberRome();
}

std::string ControlCamera::StationLabel(int index) {
    static const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII"};
    if (index >= 0 && index < 7) return numerals[index];
    if (index == 7) return engine::Engine::Current().localization().Text("Free");
    return {};
}

void ControlCamera::NumberRome() {
    // The translation is fetched for each text, as each label asks for it.
    if (engine::Text* t = textCameraPosiotion.get()) t->SetText(StationLabel(currentPosition));
    if (engine::Text* t = textCameraPosiotionAlt.get()) t->SetText(StationLabel(currentPosition));
}
