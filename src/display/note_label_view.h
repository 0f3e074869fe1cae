#pragma once
// Drawing a note's name into a text widget: the text, and the octave dots of a movable naming
// (jianpu) drawn as round marks above or below the numeral rather than written as characters.
// The dots are children of the text's object named "OctaveDot0", "OctaveDot1", …; they are
// made when first needed and hidden when the name has fewer.

#include <memory>

#include "catalogue/note_naming.h"
#include "engine/render/texture.h"
#include "engine/ui/text.h"

/// Writes `name` into `label` and shows its octave dots, drawn with `dot` (a plain square
/// when there is no picture).
void ShowNoteLabel(engine::Text& label, const NoteLabel& name, const std::shared_ptr<engine::Sprite>& dot);
