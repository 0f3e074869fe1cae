#pragma once
// InstrumentPicture: one family's picture of the instrument and where its holes are on it, as
// UI/instrument_layout.json gives them (tools/pictures writes that file with the pictures).
//
//   ReadInstrumentLayout   the document's text -> the families' pictures, or the fault
//   LoadInstrumentPictures the packaged document with each picture's sprite; on a fault, the
//                          built-in tin whistle layout with the "Instrument" picture
//   PictureOf              a family's entry (the first entry for a family the list lacks)
//
// Document: {"families": [{"family", "image", "markerDiameterFraction",
//                          "holes": [{"xFraction", "yFraction"}, ...]}, ...]}; fractions are of
// the picture's width (x, diameters) and height (y, from the top). Other members are ignored.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

struct InstrumentPicture {
    std::string family;                      ///< one of FLUTE_FAMILIES
    std::string image;                       ///< the picture's name under UI/, without extension
    float markerFraction = 0.2f;             ///< a hole marker's diameter over the picture's width
    std::vector<glm::vec2> holes;            ///< hole centres: x of the width, y of the height from the top
    std::shared_ptr<engine::Sprite> sprite;  ///< the picture itself (set by LoadInstrumentPictures)
};

inline constexpr std::string_view INSTRUMENT_LAYOUT_DOCUMENT = "UI/instrument_layout";

/// The families of the document, in document order; empty and `*error` set on a fault (not
/// JSON, a member of the wrong type, a family without six holes).
std::vector<InstrumentPicture> ReadInstrumentLayout(std::string_view text, std::string_view document,
                                                    std::string* error);

/// The packaged layout, each entry's sprite loaded by `sprite(image)`. A missing or faulty
/// document is logged and the tin whistle's built-in layout is used.
std::vector<InstrumentPicture> LoadInstrumentPictures(
    const std::function<std::shared_ptr<engine::Sprite>(const std::string&)>& sprite);

/// The entry of `family`; the first entry when none has it; nullptr for an empty list.
const InstrumentPicture* PictureOf(const std::vector<InstrumentPicture>& pictures, std::string_view family);
