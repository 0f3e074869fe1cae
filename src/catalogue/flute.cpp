/*
 * Resolves a flute's picture family, with the tin whistle as fallback, and builds picture names
 * from it.
 */
#include "catalogue/flute.h"

#include <algorithm>

std::string_view Flute::Family() const {
    const bool known = std::find(FLUTE_FAMILIES.begin(), FLUTE_FAMILIES.end(), family) != FLUTE_FAMILIES.end();
    // The view may point into this flute's family text, so it must not outlive it.
    return known ? std::string_view(family) : DEFAULT_FLUTE_FAMILY;
}

std::string FamilyPhotoName(std::string_view family, const std::string& photoName) {
    if (family == DEFAULT_FLUTE_FAMILY || photoName.empty()) return photoName;
    return std::string(family) + "_" + photoName;
}
