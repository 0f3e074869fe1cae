#pragma once
// One fingering of a note: the holes it closes and the picture that shows it.

#include <string>

struct NoteVariants {
    std::string photoName;     ///< name of the fingering picture under "FlutePhotos/"
    std::string holesIndexes;  ///< holes string, e.g. "1 2 5h 0"; empty = every hole open
    std::string reason;        ///< optional phrase key of a short reason for this fingering

    bool operator==(const NoteVariants&) const = default;
};
