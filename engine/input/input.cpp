/*
 * Turns queued key, mouse and touch events into state that stays fixed for a frame. The event
 * calls only append to a queue; BeginFrame applies them in arrival order, so it must run before
 * the frame's queries. Down and up edges last until the next BeginFrame, while held keys stay
 * until released. The lone first touch can also stand in for mouse button 0. Axes bypass the
 * queue: SetAxis takes effect at once and its value stays until set again.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/log.h"

namespace engine {
namespace {

struct NamedKey {
    KeyCode key;
    const char* name;
};

// Read in both directions, by KeyName and KeyFromName. Names must be lower case, because
// KeyFromName lowers its input before comparing.
constexpr NamedKey kNamed[] = {
    {KeyCode::Escape, "escape"},     {KeyCode::Space, "space"},        {KeyCode::Return, "return"},
    {KeyCode::Backspace, "backspace"}, {KeyCode::Tab, "tab"},          {KeyCode::Up, "up"},
    {KeyCode::Down, "down"},         {KeyCode::Left, "left"},          {KeyCode::Right, "right"},
    {KeyCode::Plus, "+"},            {KeyCode::Minus, "-"},            {KeyCode::LeftShift, "left shift"},
    {KeyCode::BackQuote, "`"},
    {KeyCode::RightShift, "right shift"}, {KeyCode::LeftControl, "left ctrl"}, {KeyCode::RightControl, "right ctrl"},
    {KeyCode::F1, "f1"},   {KeyCode::F2, "f2"},   {KeyCode::F3, "f3"},   {KeyCode::F4, "f4"},
    {KeyCode::F5, "f5"},   {KeyCode::F6, "f6"},   {KeyCode::F7, "f7"},   {KeyCode::F8, "f8"},
    {KeyCode::F9, "f9"},   {KeyCode::F10, "f10"}, {KeyCode::F11, "f11"}, {KeyCode::F12, "f12"},
    {KeyCode::Mouse0, "left mouse"}, {KeyCode::Mouse1, "right mouse"}, {KeyCode::Mouse2, "middle mouse"},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Relies on the mouse key codes following Mouse0 in button order; the button number is not range
// checked.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

void LogUnknownKeyOnce(std::string_view name) {
    // Queries by name may run every frame, so each spelling is reported once per process. Case
    // counts here: "Foo" and "foo" are two entries.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(name)).second) Log::Error("Input key '" + std::string(name) + "' is unknown");
}

}  // namespace

std::string KeyName(KeyCode key) {
    const int k = static_cast<int>(key);
    // Letter and digit keys have their lower-case character as their code, so no table entry is
    // needed.
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9')) return std::string(1, static_cast<char>(k));
    if (k >= static_cast<int>(KeyCode::JoystickButton0) && k <= static_cast<int>(KeyCode::JoystickButtonLast))
        return "joystick button " + std::to_string(k - static_cast<int>(KeyCode::JoystickButton0));
    for (auto& n : kNamed)
        if (n.key == key) return n.name;
    // A key without a name gives an empty string.
    return {};
}

KeyCode KeyFromName(std::string_view name) {
    const std::string n = Lower(name);
    // Punctuation such as "+" is not alphanumeric and falls through to the table.
    if (n.size() == 1 && (std::isalnum(static_cast<unsigned char>(n[0])))) return static_cast<KeyCode>(n[0]);
    constexpr std::string_view joy = "joystick button ";
    if (n.rfind(joy, 0) == 0) {
        const std::string rest = n.substr(joy.size());
        // At most two digits get through, so stoi can't overflow. "joystick button 7" gives
        // JoystickButton0 + 7, while 20 passes this test but fails the limit below.
        if (!rest.empty() && rest.size() <= 2 && std::all_of(rest.begin(), rest.end(), ::isdigit)) {
            int b = std::stoi(rest);
            if (b < 20) return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + b);
        }
        // A bad number ends here as None and is not looked up in the table.
        return KeyCode::None;
    }
    for (auto& k : kNamed)
        if (n == k.name) return k.key;
    return KeyCode::None;
}

// An unknown name is logged and reads as not pressed; the down and up versions below do the same.
bool Input::GetKey(std::string_view name) const {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None) LogUnknownKeyOnce(name);
    return k != KeyCode::None && GetKey(k);
}
bool Input::GetKeyDown(std::string_view name) const {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None) LogUnknownKeyOnce(name);
    return k != KeyCode::None && GetKeyDown(k);
}
bool Input::GetKeyUp(std::string_view name) const {
    KeyCode k = KeyFromName(name);
    if (k == KeyCode::None) LogUnknownKeyOnce(name);
    return k != KeyCode::None && GetKeyUp(k);
}

// An axis that was never set reads as 0, without an error.
float Input::GetAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

bool Input::GetMouseButton(int button) const {
    // The touch state is tracked whatever the setting, and simulateMouseWithTouches is checked
    // here at read time, so switching it takes effect at once.
    return GetKey(MouseKey(button)) || (button == 0 && simulateMouseWithTouches && touchMouseHeld_);
}
bool Input::GetMouseButtonDown(int button) const {
    return GetKeyDown(MouseKey(button)) || (button == 0 && simulateMouseWithTouches && touchMouseDown_);
}
bool Input::GetMouseButtonUp(int button) const {
    return GetKeyUp(MouseKey(button)) || (button == 0 && simulateMouseWithTouches && touchMouseUp_);
}

// A bad index is logged and returns a default Touch, so callers should compare with touchCount()
// first.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        Log::Error("There is no touch " + std::to_string(index) + " (touches: " + std::to_string(touchCount()) + ")");
        return {};
    }
    return touches_[static_cast<std::size_t>(index)];
}

void Input::KeyDown(KeyCode key) { queue_.push_back({Event::KeyDown, key}); }
void Input::KeyUp(KeyCode key) { queue_.push_back({Event::KeyUp, key}); }
void Input::MouseDown(int button, glm::vec2 position) {
    // The position is queued along with the button, so a click lands in the right place even if no
    // separate move was sent.
    MouseMove(position);
    KeyDown(MouseKey(button));
}
void Input::MouseUp(int button, glm::vec2 position) {
    MouseMove(position);
    KeyUp(MouseKey(button));
}
void Input::MouseMove(glm::vec2 position) { queue_.push_back({Event::MouseMove, KeyCode::None, 0, position}); }
void Input::TouchDown(int fingerId, glm::vec2 position) { queue_.push_back({Event::TouchDown, KeyCode::None, fingerId, position}); }
void Input::TouchMove(int fingerId, glm::vec2 position) { queue_.push_back({Event::TouchMove, KeyCode::None, fingerId, position}); }
void Input::TouchUp(int fingerId, glm::vec2 position) { queue_.push_back({Event::TouchUp, KeyCode::None, fingerId, position}); }
void Input::SetAxis(const std::string& name, float value) { axes_[name] = value; }

void Input::Press(KeyCode key) {
    // A repeated key-down for a held key inserts nothing, so auto-repeat makes no new down edge.
    if (held_.insert(key).second) down_.insert(key);
}

// A release of a key that is neither held nor pressed in this frame is ignored.
void Input::Release(KeyCode key) {
    // A press and a release within one frame show both edges; the key is not held afterwards.
    if (held_.erase(key) || down_.count(key)) up_.insert(key);
}

void Input::DropFile(std::string path) { droppedQueue_.push_back(std::move(path)); }

void Input::BeginFrame() {
    dropped_ = std::move(droppedQueue_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. Dropped files
    // are therefore visible for one frame.
    droppedQueue_.clear();
    down_.clear();
    up_.clear();
    touchMouseDown_ = touchMouseUp_ = false;
    // Ended touches are gone; the others are stationary until they move.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    auto find = [this](int id) {
        return std::find_if(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; });
    };
    for (const Event& e : queue_) {
        switch (e.kind) {
            case Event::KeyDown: Press(e.key); break;
            case Event::KeyUp: Release(e.key); break;
            case Event::MouseMove: mousePosition_ = e.position; break;
            case Event::TouchDown:
                // A second down for a finger already in the list is ignored, so finger ids stay
                // unique.
                if (auto it = find(e.finger); it == touches_.end()) {
                    touches_.push_back({e.finger, e.position, {0, 0}, TouchPhase::Began});
                    // Only a touch that begins with no other in the list presses the simulated
                    // mouse button.
                    if (touches_.size() == 1) {
                        touchMouseDown_ = touchMouseHeld_ = true;
                        if (simulateMouseWithTouches) mousePosition_ = e.position;
                    }
                }
                break;
            case Event::TouchMove:
                if (auto it = find(e.finger); it != touches_.end()) {
                    // Must come before the position is overwritten. Deltas add up over the frame:
                    // moves from 10 to 15 and then to 12 give 5 - 3 = 2.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A touch that starts and moves in the same frame stays Began, so readers
                    // don't miss its start.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                    if (it == touches_.begin() && simulateMouseWithTouches) mousePosition_ = e.position;
                }
                break;
            case Event::TouchUp:
                if (auto it = find(e.finger); it != touches_.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // The touch stays in the list as Ended for this frame and is removed by the
                    // next BeginFrame. A lone tap that starts and ends within one frame shows only
                    // Ended, but sets both the mouse down and up flags.
                    it->phase = TouchPhase::Ended;
                    if (it == touches_.begin()) {
                        touchMouseUp_ = true;
                        touchMouseHeld_ = false;
                        if (simulateMouseWithTouches) mousePosition_ = e.position;
                    }
                }
                break;
        }
    }
    // Without this, the same events would be applied again in the next frame.
    queue_.clear();
}

}  // namespace engine
