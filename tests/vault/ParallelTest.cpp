/*
 * Checks that Parallel::run calls its function once for each part index, and that an exception
 * from one part reaches the caller without keeping the others from running.
 */
#include "vault/Parallel.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(Parallel, RunsEveryPartOnceAndThrowsAPartsFailureOnTheCallingThread) {
    std::array<std::atomic<int>, 6> runs{};
    Parallel::run(runs.size(), [&runs](std::size_t part) { ++runs[part]; });
    for (const auto& count : runs) {
        EXPECT_EQ(count, 1);
    }

    // A helper's exception must not end the process: it arrives here, once every part has run.
    std::array<std::atomic<int>, 4> ran{};
    EXPECT_THROW(Parallel::run(ran.size(),
                               [&ran](std::size_t part) {
                                   // Counting comes before the throw, so the failing part also
                                   // ends at 1 and the loop below needs no exception for it.
                                   ++ran[part];
                                   if (part == 2) {
                                       throw std::runtime_error("part 2");
                                   }
                               }),
                 std::runtime_error);
    for (const auto& count : ran) {
        EXPECT_EQ(count, 1);
    }
    EXPECT_NO_THROW(Parallel::run(0, [](std::size_t) { throw std::runtime_error("no part"); }));
}

} // namespace
