// Stretches that run at the same time never share a worker slot, so a loop
// may keep one scratch per slot.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "iter/pool.hpp"

namespace pool = vorl::iter::pool;

TEST(PoolWorkerIndex, ConcurrentStretchesHoldDistinctSlots) {
  const std::size_t threads = pool::current_num_threads();
  EXPECT_EQ(pool::worker_index(), 0u);  // outside any loop
  auto busy = std::make_unique<std::atomic<int>[]>(threads);
  std::atomic<int> clashes{0}, out_of_range{0}, stretches{0};
  pool::for_each_stretch(
      100000,
      [&](std::uint64_t b, std::uint64_t e) {
        ++stretches;
        const std::size_t slot = pool::worker_index();
        if (slot >= threads) {
          ++out_of_range;
          return;
        }
        if (busy[slot].exchange(1) != 0) ++clashes;
        volatile std::uint64_t sink = 0;
        for (std::uint64_t i = b; i < e; ++i) sink = sink + i;
        busy[slot] = 0;
      },
      1024);
  EXPECT_EQ(clashes.load(), 0);
  EXPECT_EQ(out_of_range.load(), 0);
  EXPECT_GT(stretches.load(), 0);
}
