/*
 * Runs coroutines on game time: await_transform records a wait in the promise, and Resume checks
 * it on each walk and wakes the routine when it is over. Entries stay in start order until they
 * are marked dead and compacted away. Because a routine can call Start or Stop while the list is
 * being walked, a walk counter makes Stop postpone destroying and erasing until later.
 */
#include "engine/routine/routine.h"

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

// Absorbs rounding in summed frame times: three frames of 0.1f add up to 0.3000000045, just short
// of 0.3f held as 0.3000000119, and would otherwise cost a fourth frame.
constexpr double kWaitTolerance = 1e-5;

std::int64_t CurrentFrame() {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().frameCount : 0;
}

}  // namespace

// Rethrowing gives access to the current exception and its message. Returning normally takes the
// coroutine to its final suspend point, so the scheduler sees it as done like any other.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& ex) {
        Log::Error(std::string("A routine ended with an error: ") + ex.what());
    } catch (...) {
        Log::Error("A routine ended with an unknown error");
    }
}

// Leaves the wait in the promise for Resume to read; the frame number keeps the current frame's
// delta from counting towards it.
std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = Wait::Seconds;
    waitSeconds = w.seconds;
    waited = 0;
    waitFrame = CurrentFrame();
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    waitFrame = CurrentFrame();
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

bool RoutineScheduler::Step(Entry& e) {
    e.handle.promise().wait = Routine::Wait::None;
    e.handle.resume();
    return !e.handle.done();
}

RoutineHandle RoutineScheduler::Start(Routine routine, ObjectId owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    Entry entry{nextId_++, owner, h};
    // Counted as a walk so that a Stop called from the body only marks entries and does not
    // compact the list.
    ++walking_;
    bool alive = Step(entry);
    --walking_;
    if (!alive) {
        h.destroy();
        return {entry.id};  // a valid handle to a routine that has already ended
    }
    entries_.push_back(entry);
    return {entry.id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& e : entries_)
        if (e.id == handle.id) e.dead = true;
    // During a walk the entry is only marked: a routine may be stopping itself, and destroying a
    // running coroutine is undefined behaviour.
    if (!walking_) Compact();
}

void RoutineScheduler::StopAllOf(ObjectId owner) {
    for (auto& e : entries_)
        if (e.owner == owner) e.dead = true;
    if (!walking_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.id == handle.id && !e.dead; });
}

void RoutineScheduler::Resume(float scaledDelta) {
    const std::int64_t frame = CurrentFrame();
    ++walking_;
    // Routines started during this walk are appended and first considered next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        // Owners are checked here rather than on every deactivation: a routine of a
        // destroyed or inactive owner simply never resumes again.
        auto* owner = static_cast<Component*>(ResolveObject(entries_[i].owner));
        if (!owner || !owner->gameObject().ActiveInHierarchy()) {
            entries_[i].dead = true;
            continue;
        }
        auto& p = entries_[i].handle.promise();
        if (p.waitFrame >= frame) continue;
        if (p.wait == Routine::Wait::Seconds) {
            p.waited += scaledDelta;
            if (p.waited + kWaitTolerance < p.waitSeconds) continue;
        }
        Routine::Handle h = entries_[i].handle;  // the vector may grow while it runs
        h.promise().wait = Routine::Wait::None;
        h.resume();
        if (h.done()) entries_[i].dead = true;
    }
    --walking_;
    Compact();
}

double RoutineScheduler::SecondsUntilNextWake() const {
    double best = -1;
    for (auto& e : entries_) {
        if (e.dead) continue;
        auto& p = e.handle.promise();
        double left = p.wait == Routine::Wait::Seconds ? std::max(0.0, p.waitSeconds - p.waited) : 0.0;
        if (best < 0 || left < best) best = left;
    }
    return best;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void RoutineScheduler::Compact() {
    // remove_if keeps the survivors in start order and tests each entry once, so each dead
    // coroutine is destroyed exactly once.
    auto it = std::remove_if(entries_.begin(), entries_.end(), [](Entry& e) {
        if (!e.dead) return false;
        e.handle.destroy();
        return true;
    });
    entries_.erase(it, entries_.end());
}

}  // namespace engine
