/*
 * Checks one ornament step against a flute and returns the first fault found, in the order holes,
 * note, length.
 */
#include "catalogue/note_ornament.h"

#include <algorithm>
#include <cmath>

#include "catalogue/catalogue_check.h"
#include "catalogue/flute.h"

std::string OrnamentStepFault(const Flute& flute, const OrnamentStepRecord& step) {
    if (std::string fault = HolesStringFault(step.holes); !fault.empty())
        return "holes string \"" + step.holes + "\": " + fault;
    // Names are compared as text, so another spelling of the same pitch does not match.
    if (std::none_of(flute.notes.begin(), flute.notes.end(), [&](const Note& n) { return n.name == step.note; }))
        return "no note \"" + step.note + "\" on this instrument";
    // NaN would pass the `<= 0` test alone, hence the isfinite check before it.
    if (!std::isfinite(step.length) || step.length <= 0)
        return "length " + std::to_string(step.length) + " is not a positive number of beats";
    return {};
}
