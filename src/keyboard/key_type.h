#pragma once
// KeyType: the colour of a piano key, set by the key's template.

#include <cstdint>

enum class KeyType : std::int32_t {
    White = 0,
    Black = 1,
};
