#pragma once
// ScriptRunner: drives a running application from a script, one command a line, the same way
// in a window and headless. It is called once before each frame and queues that frame's input.
//
//   tap NAME        pointer down at the centre of the named object's rectangle, up a frame later
//   down NAME / up  press there / release the press
//   tap-at X Y      as tap, at a canvas point (canvas units, origin at the centre, y up)
//   key NAME        key down, up a frame later (engine key names: "space", "s", "escape", …)
//   wait SECONDS    until SECONDS of game time have passed
//   frames N        let N frames pass
//   screenshot FILE the current frame to a PNG (through the platform)
//
// A NAME is the rest of the line and may hold spaces. Blank lines and lines starting with "#"
// are skipped. A malformed line fails the script before it starts; an object that cannot be
// found fails it when its line is reached. The error names the script and the line.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/input.h"

namespace engine {
class Engine;
}

namespace app {

class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };

    /// A script from text; `name` is what errors call it (the file name).
    ScriptRunner(std::string name, const std::string& text);
    /// A script read from a file; a file that cannot be read fails at once.
    /// A script is a regular file of at most kMaxScriptBytes; anything else fails to load,
    /// named with its fault.
    static ScriptRunner FromFile(const std::string& path);
    static constexpr std::size_t kMaxScriptBytes = 1u << 20;

    /// Runs the commands due before the next frame; call once before each Engine::Step.
    State BeforeFrame(engine::Engine& engine);
    State state() const { return state_; }
    /// "script.txt:3: no active object is named 'Play'" once failed, else empty.
    const std::string& error() const { return error_; }

private:
    enum class Op { Tap, Down, Up, TapAt, Key, Wait, Frames, Screenshot };
    struct Command {
        int line = 0;
        Op op = Op::Frames;
        std::string argument;
        glm::vec2 point{0};
        engine::KeyCode key = engine::KeyCode::None;
        double seconds = 0;
        long frames = 0;
    };

    void Parse(const std::string& text);
    /// Runs one command; true when it lets frames pass before the next one.
    bool Execute(const Command& command, engine::Engine& engine);
    void Fail(int line, const std::string& message);
    std::optional<glm::vec2> CentreOf(const std::string& name) const;

    std::string name_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    State state_ = State::Running;
    std::string error_;

    // What spans frames.
    std::optional<glm::vec2> releaseAt_;  // a tap's up, due next frame
    engine::KeyCode releaseKey_ = engine::KeyCode::None;
    glm::vec2 pressedAt_{0};
    long framesLeft_ = 0;
    std::optional<double> waitUntil_;
};

}  // namespace app
