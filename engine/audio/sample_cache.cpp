/*
 * Holds shared sample buffers in a list, newest use first, and drops them from the back once their
 * summed bytes exceed the budget.
 */
#include "engine/audio/sample_cache.h"

#include <algorithm>

namespace engine {
namespace {
std::size_t Size(const DecodedSampleCache::Samples16& s) { return s.size() * sizeof(std::int16_t); }
}  // namespace

void DecodedSampleCache::Keep(const std::shared_ptr<const Samples16>& samples) {
    std::lock_guard lock(mutex_);
    // Compares pointers, not contents: equal samples in two buffers are counted twice.
    if (auto it = std::find(kept_.begin(), kept_.end(), samples); it != kept_.end()) {
        kept_.splice(kept_.begin(), kept_, it);
        return;
    }
    kept_.push_front(samples);
    bytes_ += Size(*samples);
    Trim();
}

void DecodedSampleCache::SetBudget(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    budget_ = bytes;
    Trim();
}

std::size_t DecodedSampleCache::budget() const {
    std::lock_guard lock(mutex_);
    return budget_;
}

std::size_t DecodedSampleCache::bytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

// The caller must hold mutex_, which cannot be locked twice. A buffer larger than the whole budget
// empties the list, itself included.
void DecodedSampleCache::Trim() {
    while (bytes_ > budget_ && !kept_.empty()) {
        bytes_ -= Size(*kept_.back());
        kept_.pop_back();
    }
}

}  // namespace engine
