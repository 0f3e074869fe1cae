/*
 * Holds the tunes read from ABC files and tells listeners about them through callbacks. Start
 * fills the list from the packaged folder, and Update sends the start file and dropped files
 * through Open, which ends in Pick. Tunes are shared as const, so a listener that keeps its
 * pointer is unharmed when the list drops that tune.
 */
#include "tunes/tune_book.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/platform/resources.h"
#include "tunes/abc_reader.h"

namespace tunes {

namespace {

/// Logs the reader's messages; the first error, or empty.
std::string Report(const AbcBook& book) {
    for (const AbcMessage& w : book.warnings) engine::Log::Warning(w.ToString());
    for (const AbcMessage& e : book.errors) engine::Log::Error(e.ToString());
    return book.errors.empty() ? std::string() : book.errors.front().ToString();
}

}  // namespace

void TuneBook::Start() { Load(); }

void TuneBook::Load() {
    // Everything goes, tunes opened by the user included.
    tunes.clear();
    engine::Resources& resources = engine::Engine::Current().resources();
    for (const engine::ResourceEntry& entry : resources.List(folder, {".abc"})) {
        AbcBook book = ReadAbcFile(entry.file);
        Report(book);
        for (Tune& t : book.tunes) tunes.push_back(std::make_shared<const Tune>(std::move(t)));
    }
    onChanged.Invoke();
}

bool TuneBook::Open(const std::string& path) {
    AbcBook book = ReadAbcFile(path);
    // Set even when some tunes were read: a partly good file opens and still reports its first
    // error.
    lastError = Report(book);
    if (book.tunes.empty()) {
        if (lastError.empty()) lastError = path + ": no tune could be read";
        engine::Log::Error("No tune of " + path + " can be played");
        onChanged.Invoke();
        return false;
    }
    // A file opened again replaces its tunes.
    std::erase_if(tunes, [&](const std::shared_ptr<const Tune>& t) { return t->file == path; });
    // Taken after the erase and before the append, so it is the index of the file's first new
    // tune.
    const std::size_t first = tunes.size();
    for (Tune& t : book.tunes) tunes.push_back(std::make_shared<const Tune>(std::move(t)));
    onChanged.Invoke();
    Pick(first);
    return true;
}

void TuneBook::Pick(std::size_t index) {
    if (index >= tunes.size()) {
        engine::Log::Error("There is no tune " + std::to_string(index) + " in the book of " + std::to_string(tunes.size()));
        return;
    }
    onOpened.Invoke(tunes[index]);
}

void TuneBook::Update() {
    // The command line's file opens on the first frame, once everyone listening has started.
    if (!startFile.empty()) {
        const std::string file = std::move(startFile);
        // Cleared before Open, so the file is tried once even when it fails.
        startFile.clear();
        Open(file);
    }
    for (const std::string& path : engine::Engine::Current().input().droppedFiles()) Open(path);
}

}  // namespace tunes
