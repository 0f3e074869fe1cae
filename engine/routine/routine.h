#pragma once
// Timed routines as C++20 coroutines, resumed by the frame loop on game time.
//
//   Routine          the coroutine type; created suspended, does nothing until started
//   WaitForSeconds   co_await: resume once this much game (scaled) time has passed
//   NextFrame        co_await: resume in the next frame's routine step
//   RoutineHandle    what starting returns; stop through it (Component::StopRoutine)
//   RoutineScheduler the per-engine list of running routines, resumed in start order
//
// Starting runs the body at once up to its first wait. A wait begun in a frame is never over
// in that frame: even WaitForSeconds{0} resumes in a later frame. Waits sum the scaled frame
// times and end when the sum reaches the delay within ten microseconds, so ten frames of 0.1 s
// make one second despite rounding. A routine belongs to a component and ends with it, and with
// the deactivation of its scene object.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine {

struct WaitForSeconds {
    float seconds = 0;
};
struct NextFrame {};

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, Seconds, Frame };

    struct promise_type {
        Wait wait = Wait::None;
        double waitSeconds = 0;
        double waited = 0;
        std::int64_t waitFrame = 0;  ///< frame in which the current wait began

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(NextFrame);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    /// Hands the coroutine over (to the scheduler); this object is empty afterwards.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct RoutineHandle {
    std::uint64_t id = 0;  ///< 0 means none
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine to its first wait and keeps it if it did not end there.
    RoutineHandle Start(Routine routine, ObjectId owner);
    /// Stops a routine: it never resumes. An ended or unknown handle is ignored.
    void Stop(RoutineHandle handle);
    void StopAllOf(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;

    /// The frame's routine step: resumes, in start order, each routine whose wait is over.
    void Resume(float scaledDelta);
    /// Seconds of game time until the earliest timed wait ends; 0 when some routine waits for
    /// the next frame; negative when nothing is waiting.
    double SecondsUntilNextWake() const;
    std::size_t Count() const;

private:
    struct Entry {
        std::uint64_t id;
        ObjectId owner;
        Routine::Handle handle;
        bool dead = false;
    };
    bool Step(Entry& e);  ///< resumes once; false when the routine has ended
    void Compact();

    std::vector<Entry> entries_;
    std::uint64_t nextId_ = 1;
    int walking_ = 0;
};

}  // namespace engine
