/*
 * Holds the scene and fade enums with the name tables that tie each value to text.
 */
#pragma once
// The application's scenes and the kinds of fade of a scene switch.

#include <array>
#include <cstdint>
#include <string_view>

#include "frame/extensions.h"

enum class Scenes : std::int32_t { InitScene = 0, MainScene = 1 };

enum class FadeTransitionType : std::int32_t { None = 0, InOut = 1, In = 2, Out = 3 };

template <>
struct EnumTraits<Scenes> {
    static constexpr std::string_view typeName = "Scenes";
    // In the order of the values; the scene loader hands the name to the engine as the scene to
    // load.
    static constexpr std::array<std::string_view, 2> names{"InitScene", "MainScene"};
};

template <>
struct EnumTraits<FadeTransitionType> {
    static constexpr std::string_view typeName = "FadeTransitionType";
    static constexpr std::array<std::string_view, 4> names{"None", "InOut", "In", "Out"};
};
