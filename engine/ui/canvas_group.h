#pragma once
// CanvasGroup: an alpha for a whole subtree (multiplied down the tree), and whether its
// widgets take pointer hits.

#include "engine/core/component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool blocksRaycasts = true;
    bool interactable = true;

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
