#pragma once
// FreeCameraStation: makes one camera station (the "Free" one) a station the fingers move. While
// the stations stand there, the touch camera on this object is on and the camera looks
// orthographically (its size is what a pinch zooms); at any other station the touch camera is
// off and the camera is the stations' perspective one again.

#include "engine/core/component.h"

class ControlCamera;
class TouchCamera;

class FreeCameraStation : public engine::Component {
public:
    engine::Ref<ControlCamera> stations;  ///< scene configuration
    engine::Ref<TouchCamera> touch;       ///< scene configuration
    int station = 7;                      ///< the free station's index
    float orthographicSize = 15;          ///< half the view's height when the free station begins

    bool isFree() const { return free_; }

protected:
    void Update() override;

private:
    bool free_ = false;
};
