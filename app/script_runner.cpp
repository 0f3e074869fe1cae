/*
 * Parses a script into a list of commands up front, then plays it back as pointer and key input,
 * one BeforeFrame call per frame. Parsing stops at the first malformed line and leaves the runner
 * Failed, so no command of such a script runs. In playback each call first settles what an earlier
 * command left open (a release, a frame count or a wait) and only then takes further commands,
 * until one needs a frame to pass. Finished and Failed are final: later calls just return them.
 */
#include "app/script_runner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/engine.h"
#include "engine/platform/file_io.h"
#include "engine/platform/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace app {
namespace {

// Holds \r so that scripts with Windows line ends work: getline leaves it at the end of the line
// and Trim takes it off.
constexpr const char* kSpaces = " \t\r\f\v";

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(kSpaces);
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

// from_chars also reads "inf" and "nan", hence isfinite. A nan would otherwise pass the seconds <
// 0 test in Parse, as comparisons with it are false.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(out);
}

bool ParseCount(const std::string& text, long& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

// name_ must be set before Parse runs, because Fail puts it at the front of the error.
ScriptRunner::ScriptRunner(std::string name, const std::string& text) : name_(std::move(name)) { Parse(text); }

ScriptRunner ScriptRunner::FromFile(const std::string& path) {
    engine::FileRead read = engine::ReadFileLimited(path, kMaxScriptBytes);
    if (!read.bytes) {
        // Empty text parses to no commands. The state and error are then set by hand, since Fail
        // would put a line number in the message and there is no line to name.
        ScriptRunner failed(path, "");
        failed.state_ = State::Failed;
        failed.error_ = path + ": the script cannot be read (" + read.problem + ")";
        return failed;
    }
    return ScriptRunner(path, *read.bytes);
}

void ScriptRunner::Fail(int line, const std::string& message) {
    if (state_ == State::Failed) return;
    state_ = State::Failed;
    error_ = name_ + ":" + std::to_string(line) + ": " + message;
}

void ScriptRunner::Parse(const std::string& text) {
    std::istringstream lines(text);
    std::string raw;
    for (int number = 1; std::getline(lines, raw); ++number) {
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // For a line of one word gap is npos, so word becomes the whole line and rest stays empty.
        // Otherwise only the outer spaces of rest go: "tap  Big Button" keeps "Big Button".
        const auto gap = line.find_first_of(kSpaces);
        const std::string word = line.substr(0, gap);
        const std::string rest = gap == std::string::npos ? std::string() : Trim(line.substr(gap));
        Command c;
        c.line = number;
        c.argument = rest;
        // Returns nothing, like Parse itself, so "return needs(...)" can report and stop the
        // parsing in one statement.
        auto needs = [&](const std::string& what) {
            Fail(number, word + " needs " + what);
            return;
        };
        if (word == "tap" || word == "down") {
            c.op = word == "tap" ? Op::Tap : Op::Down;
            if (rest.empty()) return needs("an object name");
        } else if (word == "up") {
            c.op = Op::Up;
            if (!rest.empty()) return Fail(number, "up takes nothing after it");
        } else if (word == "tap-at") {
            c.op = Op::TapAt;
            std::istringstream parts(rest);
            std::string x, y, extra;
            // extra catches a third word, so "tap-at 10 20 30" fails. When Y is missing its string
            // stays empty, which ParseNumber refuses.
            parts >> x >> y >> extra;
            double px = 0, py = 0;
            if (!extra.empty() || !ParseNumber(x, px) || !ParseNumber(y, py)) return needs("two numbers, X and Y");
            c.point = {static_cast<float>(px), static_cast<float>(py)};
        } else if (word == "key") {
            c.op = Op::Key;
            c.key = engine::KeyFromName(rest);
            if (c.key == engine::KeyCode::None) return Fail(number, "unknown key '" + rest + "'");
        } else if (word == "wait") {
            c.op = Op::Wait;
            if (!ParseNumber(rest, c.seconds) || c.seconds < 0) return needs("a number of seconds");
        } else if (word == "frames") {
            c.op = Op::Frames;
            if (!ParseCount(rest, c.frames) || c.frames < 0) return needs("a whole number of frames");
        } else if (word == "screenshot") {
            c.op = Op::Screenshot;
            if (rest.empty()) return needs("a file name");
        } else {
            return Fail(number, "unknown command '" + word + "'");
        }
        commands_.push_back(std::move(c));
    }
}

// Looked up when the command runs, not when it is parsed, so a script can name objects that appear
// later. Empty both when no object is found and when the object has no screen rectangle.
std::optional<glm::vec2> ScriptRunner::CentreOf(const std::string& name) const {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (!go) return std::nullopt;
    if (const auto rect = engine::ScreenRectOf(*go)) return rect->center();
    return std::nullopt;
}

bool ScriptRunner::Execute(const Command& c, engine::Engine& engine) {
    engine::Input& input = engine.input();
    switch (c.op) {
        case Op::Tap:
        case Op::Down: {
            const auto at = CentreOf(c.argument);
            if (!at) {
                // A failure returns true as well, which ends the turn in BeforeFrame; the state
                // tells it apart from a command that waits for a frame.
                Fail(c.line, "no active object is named '" + c.argument + "'");
                return true;
            }
            input.MouseMove(*at);
            input.MouseDown(0, *at);
            pressedAt_ = *at;
            // Only a tap books its own release. After "down" the button stays pressed until an
            // "up" line.
            if (c.op == Op::Tap) releaseAt_ = *at;
            return true;
        }
        // Releases where the last press was made, even if the object has moved since.
        case Op::Up: input.MouseUp(0, pressedAt_); return true;
        case Op::TapAt: {
            const auto canvases = engine::Canvas::AllCanvases();
            if (canvases.empty()) {
                Fail(c.line, "there is no canvas to tap on");
                return true;
            }
            // The first canvas in the list sets the coordinates for the whole script.
            const glm::vec2 at = canvases.front()->CanvasToScreen(c.point);
            input.MouseMove(at);
            input.MouseDown(0, at);
            pressedAt_ = at;
            releaseAt_ = at;
            return true;
        }
        case Op::Key:
            input.KeyDown(c.key);
            releaseKey_ = c.key;
            return true;
        case Op::Wait:
            // "wait 0" lets no frame pass; the next command runs in the same call.
            if (c.seconds <= 0) return false;
            waitUntil_ = engine.time().time + c.seconds;
            return true;
        case Op::Frames:
            if (c.frames <= 0) return false;
            // The frame about to be stepped is already the first, so one less is left over.
            // "frames 3" stores 2, the next two calls use those up, and the following command runs
            // after exactly three steps.
            framesLeft_ = c.frames - 1;
            return true;
        case Op::Screenshot:
            // Needs no frame of its own, so it returns false on success and the next command
            // follows at once.
            if (!engine.platform().SaveScreenshot(c.argument)) {
                Fail(c.line, "the screenshot " + c.argument + " could not be written");
                return true;
            }
            engine::Log::Info("Screenshot saved to " + c.argument);
            return false;
    }
    return false;
}

ScriptRunner::State ScriptRunner::BeforeFrame(engine::Engine& engine) {
    if (state_ != State::Running) return state_;
    // Returning here gives the release a frame to itself, so the next command's press cannot fall
    // into the same frame as this release.
    if (releaseAt_) {
        engine.input().MouseUp(0, *releaseAt_);
        releaseAt_.reset();
        return state_;
    }
    if (releaseKey_ != engine::KeyCode::None) {
        engine.input().KeyUp(releaseKey_);
        releaseKey_ = engine::KeyCode::None;
        return state_;
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        return state_;
    }
    if (waitUntil_) {
        // A small allowance, so sixty frames of 1/60 s make a second despite rounding.
        if (engine.time().time + 1e-6 < *waitUntil_) return state_;
        // Falls through, so the next command runs in the very call in which the wait ends.
        waitUntil_.reset();
    }
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        if (Execute(c, engine) || state_ != State::Running) return state_;
    }
    // Reached on a call with nothing left open. A script ending in a tap presses on one call,
    // releases on the next and finishes on the third, so the release is still stepped before the
    // run can stop.
    state_ = State::Finished;
    return state_;
}

}  // namespace app
