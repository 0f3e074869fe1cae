#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

namespace engine {

int FitTextSize(int size, int minimum, glm::vec2 box, const std::function<glm::ivec2(int)>& measure) {
    if (minimum <= 0 || minimum >= size || !measure) return size;
    const auto fits = [&](glm::ivec2 block) {
        // A pixel of slack: glyph edges are rounded outwards.
        return static_cast<float>(block.x) <= box.x + 1 && static_cast<float>(block.y) <= box.y + 1;
    };
    // Jump by the overflow, then step: a wrapped text does not shrink in proportion.
    for (int tries = 0; tries < 8 && size > minimum; ++tries) {
        const glm::ivec2 block = measure(size);
        if (fits(block) || block.x <= 0 || block.y <= 0) return size;
        const float ratio = std::min(box.x / static_cast<float>(block.x), box.y / static_cast<float>(block.y));
        const int next = static_cast<int>(std::floor(static_cast<float>(size) * ratio));
        size = std::max(minimum, std::min(size - 1, next));
    }
    return size;
}

}  // namespace engine
