/*
 * Translates note names by a linear search, so when a name is mapped twice the first mapping wins.
 */
#include "catalogue/naming_convention_property.h"

#include "engine/platform/log.h"

std::string NamingConventionProperty::GetNoteName(const std::string& noteName) const {
    for (const NamingItem& item : notes)
        if (item.name == noteName) return item.nameByConvention;
    engine::Log::Error("There is no any name for the note");
    return {};
}
