#pragma once
// DecodedSampleCache: the decoded samples of compressed clips kept for their next play, the
// most recently used first, within a byte budget. One per engine (Engine::sampleCache); a
// compressed clip remembers the cache of the engine it was made under and keeps nothing once
// that engine has gone. Thread-safe: clips are decoded on worker and audio threads too.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class DecodedSampleCache {
public:
    using Samples16 = std::vector<std::int16_t>;
    /// 4 MB: a few instruments' worth of notes.
    static constexpr std::size_t kDefaultBudget = 4u << 20;

    explicit DecodedSampleCache(std::size_t budget = kDefaultBudget) : budget_(budget) {}

    /// Keeps `samples` as the most recently used, letting the least recently used go past the
    /// budget. Samples still held elsewhere stay whatever the budget.
    void Keep(const std::shared_ptr<const Samples16>& samples);
    void SetBudget(std::size_t bytes);
    std::size_t budget() const;
    /// Bytes kept now.
    std::size_t bytes() const;

private:
    void Trim();

    mutable std::mutex mutex_;
    std::list<std::shared_ptr<const Samples16>> kept_;
    std::size_t bytes_ = 0;
    std::size_t budget_;
};

}  // namespace engine
