#pragma once
// HighContrastTheme: recolours every graphic under a root by a table of colour swaps, and puts
// the original colours back when turned off.
//
// The table is the scene's (it knows the house colours): each swap names a colour, what it
// becomes, and what it becomes on an accent (a graphic whose nearest coloured ancestor is
// swapped to an accent: white on a yellow button turns black). Colours are matched on red,
// green and blue; alpha is kept. A graphic whose colour is in no swap keeps it.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

class HighContrastTheme : public engine::Component {
public:
    struct Swap {
        glm::vec4 from;
        glm::vec4 to;
        glm::vec4 onAccent;  ///< used instead of `to` on an accent
        bool accent = false; ///< graphics under this one are "on an accent"
    };

    // Scene configuration -------------------------------------------------------------------
    engine::Ref<engine::GameObject> root;  ///< everything under it is recoloured
    engine::Ref<engine::Camera> camera;    ///< its clear colour too
    std::vector<Swap> swaps;

    /// Applies the table (on) or restores what it changed (off). Graphics made since the last
    /// call are included.
    void SetActive(bool on);
    bool active() const { return active_; }

private:
    struct Original {
        engine::Ref<engine::Graphic> graphic;
        glm::vec4 colour;
    };
    const Swap* Find(glm::vec4 colour) const;
    void Recolour(engine::GameObject& object, bool onAccent);
    glm::vec4 OriginalOf(engine::Graphic& graphic);

    bool active_ = false;
    std::vector<Original> originals_;
    glm::vec4 cameraOriginal_{0};
    bool cameraSaved_ = false;
};
