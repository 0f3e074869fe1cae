#pragma once
// TuneBook: the tunes the user picks from — the ABC files packaged under "Tunes/" and any ABC
// file the user opens (--tune FILE on the command line, a file dropped on the window).
//
//   Load()          reads the packaged book (on start); faults are logged per file, the rest opens
//   Open(path)      reads a user's file; its tunes join the book and the first is opened
//   onOpened        a tune to show and play (from Open, or a pick from the list via Pick)
//   onChanged       the list of tunes changed
//   lastError       the reader's first error for the last file opened, for the user to read

#include <memory>
#include <string>
#include <vector>

#include "engine/core/callbacks.h"
#include "engine/core/component.h"
#include "tunes/tune.h"

namespace tunes {

class TuneBook : public engine::Component {
public:
    // Scene configuration -------------------------------------------------------------------
    std::string folder = "Tunes";
    /// A file to open on the first frame (the command line's --tune).
    std::string startFile;

    // State ---------------------------------------------------------------------------------
    std::vector<std::shared_ptr<const Tune>> tunes;
    std::string lastError;

    void Load();
    /// False when the file gave no tune (lastError says why).
    bool Open(const std::string& path);
    /// Opens tune `index` of the list.
    void Pick(std::size_t index);

    engine::Callbacks<std::shared_ptr<const Tune>> onOpened;
    engine::Callbacks<> onChanged;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace tunes
