/*
 * Turns records into JSON text and saves it under a fixed path, passing the file result back
 * unchanged.
 */
#include "catalogue/json_writer.h"

#include <string>

#include "catalogue/catalogue_reader.h"

namespace {

EData::SaveResult SaveText(std::string_view pathWithoutExtension, const std::string& text) {
    // The extension is added here, so the path constants must stay without one.
    return EData::Save(std::string(pathWithoutExtension) + ".json", std::vector<std::uint8_t>(text.begin(), text.end()));
}

}  // namespace

EData::SaveResult JsonWriter::Save(const std::vector<NamingConventionProperty>& conventions) {
    return SaveText(conventionSettingsPath, WriteNamingConventions(conventions));
}

EData::SaveResult JsonWriter::SaveFlutes(const std::vector<Flute>& flutes) {
    return SaveText(flutesSettingsPath, WriteFlutes(flutes));
}
