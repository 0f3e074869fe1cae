#pragma once
// ParallelFor: runs work(i) for every i in [0, count) on a few threads (this one included) and
// returns when all are done. For independent pieces of start-up work — decoding the note
// sounds, the pictures — whose results go into slots of their own; the caller logs and keeps
// them in order afterwards, so the outcome is the same as one by one.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

/// At most this many threads work at once (a phone's or a desktop's cores, not a server's).
inline constexpr std::size_t kMaxWorkThreads = 8;

/// Frees what the libraries keep for the calling thread (SDL's error text), as a helper ends:
/// SDL frees it for its own threads only.
void EndWorkThread();

template <class Work>
void ParallelFor(std::size_t count, Work&& work) {
    std::atomic<std::size_t> next{0};
    auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) work(i);
    };
#ifdef __EMSCRIPTEN__
    // The browser edition has one thread: a page gets shared memory only when cross-origin isolated.
    run();
#else
    const std::size_t threads =
        std::min<std::size_t>({std::max(1u, std::thread::hardware_concurrency()), kMaxWorkThreads, count});
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back([&run] {
            run();
            EndWorkThread();
        });
    run();
#endif
}

}  // namespace engine
