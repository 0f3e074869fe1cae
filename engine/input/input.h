#pragma once
// Per-frame input state: keys, mouse buttons, axes and touches, with went-down / went-up edges.
//
//   Backends (and tests) queue events: KeyDown/KeyUp, MouseDown/MouseUp/MouseMove,
//   TouchDown/TouchMove/TouchUp, SetAxis. Engine::Step turns what arrived since the last
//   frame into this frame's state (BeginFrame). Queries then read that state all frame long.
//
// Screen positions are in window pixels with the origin at the bottom left, y up.
// Key names are lower case: "a" … "z", "0" … "9", "escape", "space", "return", "up",
// "left mouse" …; game-controller buttons are "joystick button 0" … "joystick button 19";
// axes are named freely ("Axis 12").

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class KeyCode : int {
    None = 0,
    A = 'a', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0 = '0', Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    BackQuote = '`',
    Escape = 256, Space, Return, Backspace, Tab, Up, Down, Left, Right, Plus, Minus, LeftShift, RightShift,
    LeftControl, RightControl, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0 = 400, Mouse1, Mouse2,
    JoystickButton0 = 500,  ///< JoystickButton0 + n is "joystick button n", n < 20
    JoystickButtonLast = 519,
};

/// The key's name ("escape", "joystick button 9"); empty for None.
std::string KeyName(KeyCode key);
/// The key of a name, or None (names are compared without regard to letter case).
KeyCode KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0};
    glm::vec2 deltaPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Queries (this frame) ------------------------------------------------------------------
    bool GetKey(KeyCode key) const { return held_.count(key) != 0; }
    bool GetKeyDown(KeyCode key) const { return down_.count(key) != 0; }
    bool GetKeyUp(KeyCode key) const { return up_.count(key) != 0; }
    /// By name; an unknown name logs an error once and reads as not pressed.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    float GetAxis(std::string_view name) const;

    /// Mouse button 0 (primary), 1 (secondary), 2 (middle). Touches count as button 0 only
    /// when simulateMouseWithTouches is on.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    glm::vec2 mousePosition() const { return mousePosition_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch by index in the order the fingers went down; index out of range gives a default
    /// touch with an error logged.
    Touch GetTouch(int index) const;
    /// Report the first touch also as mouse button 0 at its position.
    bool simulateMouseWithTouches = false;
    /// Names of the connected game controllers (kept by the backend).
    std::vector<std::string> joystickNames;
    /// Paths of the files dropped on the window since the last frame (this frame only).
    const std::vector<std::string>& droppedFiles() const { return dropped_; }

    // Events (backends and tests) ------------------------------------------------------------
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    void MouseDown(int button, glm::vec2 position);
    void MouseUp(int button, glm::vec2 position);
    void MouseMove(glm::vec2 position);
    void TouchDown(int fingerId, glm::vec2 position);
    void TouchMove(int fingerId, glm::vec2 position);
    void TouchUp(int fingerId, glm::vec2 position);
    void SetAxis(const std::string& name, float value);
    void DropFile(std::string path);
    /// True when events arrived that the next frame has not yet taken in.
    bool HasQueuedEvents() const { return !queue_.empty() || !droppedQueue_.empty(); }

    /// Makes this frame's state from the queued events (called by the engine, step 2).
    void BeginFrame();

private:
    struct Event {
        enum Kind { KeyDown, KeyUp, MouseMove, TouchDown, TouchMove, TouchUp } kind;
        KeyCode key = KeyCode::None;
        int finger = 0;
        glm::vec2 position{0};
    };
    void Press(KeyCode key);
    void Release(KeyCode key);

    std::vector<Event> queue_;
    std::vector<std::string> droppedQueue_, dropped_;
    std::set<KeyCode> held_, down_, up_;
    std::map<std::string, float, std::less<>> axes_;
    glm::vec2 mousePosition_{0};
    std::vector<Touch> touches_;
    bool touchMouseDown_ = false, touchMouseHeld_ = false, touchMouseUp_ = false;
};

}  // namespace engine
