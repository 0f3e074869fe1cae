#pragma once
// ControlCamera: the camera stations of the 3D edition. Each station gives the camera holder
// (`main`) a local position and Euler angles and the camera a field of view; the panorama
// button steps to the next station, cycling, and two labels show the current one as a Roman
// numeral ("I" … "VII", the translated "Free" for the eighth, nothing after that).
//
// When created it takes the camera on its own object and the texts of the objects named
// "TextPositionCamera3D" and "TextPositionCamera3DAlt", takes station 0 and has touches also
// reported as mouse input; when it goes, that input setting is given back as it found it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"

class ControlCamera : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    std::vector<float> cameraZoom;               ///< per station: field of view, degrees
    std::vector<glm::vec3> panoramaPosiotions;   ///< per station: local position of `main`
    std::vector<glm::vec3> panoramaAngel;        ///< per station: local Euler angles of `main`, degrees
    engine::Ref<engine::GameObject> main;        ///< the object the stations place and turn

    // State ---------------------------------------------------------------------------------
    int currentPosition = -1;
    engine::Ref<engine::Text> textCameraPosiotion;
    engine::Ref<engine::Text> textCameraPosiotionAlt;
    engine::Ref<engine::Camera> myCamera;

    /// Steps to the next station (after the last comes station 0).
    void ClickOnPannelPanorama();
    /// Writes the current station's label into both label texts.
    void NumberRome();
    /// The label of a station index: "I" … "VII", "Free" translated for 7, empty otherwise.
    static std::string StationLabel(int index);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool touchesWereMouse_ = false;  // the input setting before this camera changed it
};
