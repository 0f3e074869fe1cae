/*
 * Reads the layout document into one entry per family, then gives each entry its sprite. Reading
 * is all or nothing, and the loader replaces a failed or empty result with a built-in entry, so
 * its list has at least one picture. PictureOf then picks from that list by family, falling back
 * on the first entry.
 */
#include "display/instrument_pictures.h"

#include <nlohmann/json.hpp>

#include "catalogue/flute.h"
#include "catalogue/catalogue_check.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

std::vector<InstrumentPicture> ReadInstrumentLayout(std::string_view text, std::string_view document,
                                                    std::string* error) {
    std::vector<InstrumentPicture> pictures;
    try {
        // A syntax error throws here, and a missing member or a wrong type throws in the `at` and
        // `get` calls below; all end in the one handler.
        const auto doc = nlohmann::json::parse(text.begin(), text.end());
        for (const auto& f : doc.at("families")) {
            InstrumentPicture p;
            p.family = f.at("family").get<std::string>();
            p.image = f.at("image").get<std::string>();
            p.markerFraction = f.at("markerDiameterFraction").get<float>();
            for (const auto& h : f.at("holes")) p.holes.push_back({h.at("xFraction").get<float>(), h.at("yFraction").get<float>()});
            // Thrown rather than returned so that it takes the same way out as the JSON faults,
            // with the document's name put in front.
            if (p.holes.size() != static_cast<std::size_t>(CATALOGUE_HOLE_COUNT))
                throw std::runtime_error("family " + p.family + " has " + std::to_string(p.holes.size()) + " holes, not " +
                                         std::to_string(CATALOGUE_HOLE_COUNT));
            pictures.push_back(std::move(p));
        }
    } catch (const std::exception& ex) {
        if (error) *error = std::string(document) + ": " + ex.what();
        // Families read before the fault are dropped as well, so a caller does not get half a
        // document.
        return {};
    }
    if (error) error->clear();
    return pictures;
}

std::vector<InstrumentPicture> LoadInstrumentPictures(
    const std::function<std::shared_ptr<engine::Sprite>(const std::string&)>& sprite) {
    std::string error;
    std::vector<InstrumentPicture> pictures;
    if (auto text = engine::Engine::Current().resources().LoadText(std::string(INSTRUMENT_LAYOUT_DOCUMENT)))
        pictures = ReadInstrumentLayout(*text, INSTRUMENT_LAYOUT_DOCUMENT, &error);
    else
        error = std::string(INSTRUMENT_LAYOUT_DOCUMENT) + ": the document is missing";
    // A document with an empty "families" array is no fault to the reader, but it would leave
    // nothing to draw, so it is treated as one here.
    if (!error.empty() || pictures.empty()) {
        engine::Log::Error(error.empty() ? std::string(INSTRUMENT_LAYOUT_DOCUMENT) + ": no family" : error);
        // The tin whistle's picture as it was first drawn: the chart still shows its holes.
        pictures = {{std::string(DEFAULT_FLUTE_FAMILY), "Instrument", 0.2f,
                     {{0.5f, 0.38f}, {0.5f, 0.472f}, {0.5f, 0.565f}, {0.5f, 0.694f}, {0.5f, 0.787f}, {0.5f, 0.88f}},
                     nullptr}};
    }
    // Done after the fallback so that the built-in entry gets its sprite too. With an empty
    // function the sprites stay null.
    if (sprite)
        for (InstrumentPicture& p : pictures) p.sprite = sprite(p.image);
    return pictures;
}

// The result points into `pictures` and is valid only while that vector lives and is not changed.
const InstrumentPicture* PictureOf(const std::vector<InstrumentPicture>& pictures, std::string_view family) {
    for (const InstrumentPicture& p : pictures)
        if (p.family == family) return &p;
    return pictures.empty() ? nullptr : &pictures.front();
}
