#pragma once
// FitScreen: a window or screen size asked for (--size), made to fit what can be shown and
// drawn, keeping its shape. A size of tens of thousands of pixels a side would take seconds
// and gigabytes to draw a frame of.

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace engine {

/// The largest screen the headless backend draws: an 8K display, either way round.
inline constexpr int kMaxScreenSide = 7680;
inline constexpr double kMaxScreenPixels = 7680.0 * 4320.0;

/// `asked` scaled down (never up) so that it lies within `box` and has at most `maxPixels`
/// pixels, with its proportions; at least 1 × 1.
inline glm::ivec2 FitScreen(glm::ivec2 asked, glm::ivec2 box = {kMaxScreenSide, kMaxScreenSide},
                            double maxPixels = kMaxScreenPixels) {
    const glm::dvec2 a = glm::max(glm::dvec2(asked), glm::dvec2(1));
    double k = std::min({1.0, box.x / a.x, box.y / a.y, std::sqrt(maxPixels / (a.x * a.y))});
    return glm::max(glm::ivec2(glm::floor(a * k)), glm::ivec2(1));
}

}  // namespace engine
