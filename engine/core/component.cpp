/*
 * Ties a component to the current engine: enabling goes through RefreshComponent, and its routines
 * run in the engine's scheduler tagged with its id. That id is how they are all stopped when the
 * component goes.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"

namespace engine {

namespace {
Routine DelayedCall(std::function<void()> call, float delay) {
    // The callable is a by-value parameter, so the coroutine keeps its own copy through the wait.
    co_await WaitForSeconds{delay};
    call();
}
}  // namespace

Component::~Component() {
    // TryCurrent, because a component may be destroyed when no engine exists, and Current would
    // abort the process.
    if (Engine* e = Engine::TryCurrent()) {
        e->routines().StopAllOf(Id());
        e->OnComponentGone(*this);
    }
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) Engine::Current().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("A routine cannot start on '" + (owner_ ? owner_->name() : std::string("?")) +
                     "': the object is inactive");
        return {};
    }
    return Engine::Current().routines().Start(std::move(routine), Id());
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Engine* e = Engine::TryCurrent()) e->routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Engine* e = Engine::TryCurrent()) e->routines().StopAllOf(Id());
}

RoutineHandle Component::Invoke(std::function<void()> call, float delay) {
    if (!call) {
        Log::Error("A delayed call needs something to call");
        return {};
    }
    return StartRoutine(DelayedCall(std::move(call), delay));
}

}  // namespace engine
