#pragma once
// Camera: orthographic or perspective, looking along its object's forward (+z), y up, x right.
// It covers the whole screen; its aspect is the screen's width / height. Screen points are in
// pixels with the origin at the lower left; their z is the distance in front of the camera.

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0}, direction{0, 0, 1};
};

class Camera : public Component {
public:
    bool orthographic = true;
    float orthographicSize = 5;  ///< half the view's height, world units
    float fieldOfView = 60;      ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;  ///< cameras draw in rising depth

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;

    /// The camera tagged "MainCamera" that is enabled on an active object, else the first
    /// enabled camera; nullptr when there is none.
    static Camera* main();
};

}  // namespace engine
