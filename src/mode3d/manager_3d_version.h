#pragma once
// Manager3dVersion: the edition switch of the main scene (2D or 3D).

#include "engine/core/component.h"

namespace Version3D {

class Manager3dVersion : public engine::Component {
public:
    bool Is3D = false;
};

}  // namespace Version3D
