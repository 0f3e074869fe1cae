#pragma once
// Layout numbers shared by several components, in canvas units unless said otherwise. The
// floats are single precision on purpose: the key-size limits are compared in it.

#include <glm/glm.hpp>

struct Constants {
    /// The smallest text size (canvas units) a label may be fitted or scaled down to.
    static constexpr float MIN_READABLE_FONT_SIZE = 24;
    static constexpr float KEYSIZE_CHANGING_STEP = 20;
    static constexpr float KEYSIZE_RELATION = 0.69505f;
    static constexpr float MAX_WHITEKEY_WIDTH = 280;
    static constexpr float MIN_WHITEKEY_WIDTH = 138.34f;
    static constexpr float MAX_BLACKKEY_WIDTH = 194.614f;
    static constexpr float MIN_BLACKKEY_WIDTH = 89.23621f;
    static constexpr float MAX_BLACKKEY_POSITION_X = 23;
    static constexpr float MIN_BLACKKEY_POSITION_X = 13;
    static constexpr float PHOTO_POS_Y = 20.0029f;
    static constexpr float PHOTO_POS_Y_PIANO = 735;
    static constexpr float FLUTE_POS_Y = -104;
    static constexpr float FLUTE_POS_Y_PIANO = 625;
    static constexpr float FLUTE_POS_Y_NOT_ROTATED = 115;
    static constexpr float IPAD_KEY_TEXT_YPOS = -495;
    /// Width / height of the main camera at or above which the screen is a 3:4 tablet's.
    static constexpr float ASPECT_3_4 = 0.73f;

    /// Where a new black key is placed before it moves beside its white key (depth dropped).
    static inline const glm::vec2 BLACKKEY_SPAWN_POSITION = glm::vec2(glm::vec3(13, 100.3f, -8));
    /// The current-note text's anchored position in the 3:4 layout.
    static inline const glm::vec2 CURRENT_NOTE_IPAD_POS = glm::vec2(glm::vec3(46, -513, 0));
};
