#pragma once
// Initializer: the start-up component of the first scene. When it is created it keeps the
// screen awake if told to, has the sound manager load every note sound, and two seconds of
// game time later asks the scene loader for the main scene (background load, no fade).
// Undestroyable: its scene object survives every later scene load.

#include "engine/core/component.h"

class Initializer : public engine::Component {
public:
    bool disableScreenSleep = true;

    void InitializeSingletons();

protected:
    void Awake() override;
};

class Undestroyable : public engine::Component {
protected:
    void Awake() override;
};
