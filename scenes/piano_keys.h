#pragma once
// The piano keys of the main scene: the white and the black key templates and the plus and
// minus buttons, handed to the KeyboardController.
//
//   WhiteKeyTemplate   a white rectangle the height of keysParent: child 0 its label, child 1
//                      a thin edge on its right; a collider the size of the key; tag "PianoKey"
//   BlackKeyTemplate   a black rectangle from BLACKKEY_SPAWN_POSITION's height above its white
//                      key's bottom up to the white key's top, centred on its x offset from the
//                      white key's left edge; child 0 its label; collider, tag as above
//   BuildPianoKeys     makes both templates and the plus and minus buttons (two tabs on the
//                      keyboard strip's top edge, at its left) and sets them and keysParent on
//                      the keyboard. Call it while the scene is built, before the keyboard wakes.

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/ui/rect_transform.h"

class KeyboardController;

namespace scenes {

/// Starting widths of the keys, canvas units; their heights follow keysParent's.
inline constexpr float kWhiteKeyWidth = 172.65f;
inline constexpr float kBlackKeyWidth = 120.0f;

/// Keys as tall as `height` (keysParent's height).
engine::ObjectTemplate WhiteKeyTemplate(float height);
engine::ObjectTemplate BlackKeyTemplate(float whiteKeyHeight);

/// `strip` is the keyboard's strip, the object around the scroll area that holds keysParent.
void BuildPianoKeys(KeyboardController& keyboard, engine::GameObject& strip, engine::RectTransform& keysParent);

}  // namespace scenes
