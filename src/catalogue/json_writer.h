#pragma once
// Authoring side: writes catalogue documents into the authoring project as indented JSON.
// The running application never calls it. Paths are relative to the current folder.

#include <string_view>
#include <vector>

#include "catalogue/edata.h"
#include "catalogue/flute.h"
#include "catalogue/naming_convention_property.h"

class JsonWriter {
public:
    static constexpr std::string_view flutesSettingsPath = "Assets/Game/Resources/Json/flutes_settings";
    static constexpr std::string_view conventionSettingsPath = "Assets/Game/Resources/Json/naming_conventions";

    /// Writes the naming conventions to conventionSettingsPath + ".json" (UTF-8, no byte-order mark).
    static EData::SaveResult Save(const std::vector<NamingConventionProperty>& conventions);
    /// Writes the flute catalogue to flutesSettingsPath + ".json"; Save always writes the
    /// conventions' document, so flutes need their own operation.
    static EData::SaveResult SaveFlutes(const std::vector<Flute>& flutes);
};
