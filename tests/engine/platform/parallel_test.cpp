// ParallelFor: every index is worked on exactly once, whatever the count, and the call returns
// only when all the work is done.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/platform/parallel.h"

namespace {

class ParallelForCases : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ParallelForCases, EachIndexOnceAndAllDoneOnReturn) {
    const std::size_t count = GetParam();
    std::vector<std::atomic<int>> visits(count);
    engine::ParallelFor(count, [&](std::size_t i) { visits[i].fetch_add(1); });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(visits[i].load(), 1) << "index " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, ParallelForCases, ::testing::Values(0u, 1u, 7u, 1000u));

}  // namespace
