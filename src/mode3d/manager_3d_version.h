#pragma once
// Manager3dVersion: the edition switch of the main scene. When enabled in the 3D edition it
// builds the "3DInstrument" template at the scene's root (scale 1, at the world's origin) and
// hides "TopBar 2D"; in the 2D edition it hides "TopBar 3D".

#include "engine/core/component.h"

namespace Version3D {

class Manager3dVersion : public engine::Component {
public:
    bool Is3D = false;  ///< scene configuration: the 3D edition

protected:
    void OnEnable() override;
};

}  // namespace Version3D
