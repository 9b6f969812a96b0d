/*
 * Checks the zeroed, 128-byte aligned buffers that lane and chunk jobs work in. A lane set holds
 * one buffer for each role, while a chunk set holds an array of them, one for each lane of the
 * chunk. The sets are built by init functions that take the lengths, and further tests follow a
 * single buffer through moves, reuse of freed memory and requests that are too large.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "element_types.hpp"
#include "iter/scratch.hpp"
#include "iter_test_util.hpp"

using namespace vorl::iter;
using iter_test::panic_message;

namespace {

// Looks at raw bytes, which is stricter than comparing with zero: a negative zero would fail.
template <class T> bool aligned_and_zero(const AlignedBuffer<T>& b) {
  if (reinterpret_cast<std::uintptr_t>(b.data()) % 128 != 0) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(b.data());
  for (std::size_t k = 0; k < b.size() * sizeof(T); ++k)
    if (bytes[k] != 0) return false;
  return true;
}

template <class B> std::vector<std::size_t> lengths(const B& bufs) {
  std::vector<std::size_t> out;
  for (const auto& b : bufs) out.push_back(b.size());
  return out;
}

template <class T> class ScratchKinds : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(ScratchKinds, ElementTypes);

TYPED_TEST(ScratchKinds, LengthsAlignmentAndZeros) {
  using T = TypeParam;
  constexpr std::size_t N = chunk_width_v<T>;
  // Non-periodic discrete, W = 8, n = 10: B = 9.
  auto dl = init_dwt_lane_scratch<T>(10, 9);
  EXPECT_EQ(dl.source().size(), 10u);
  // Source and sink are the same buffer, so a job's result overwrites its input there.
  EXPECT_EQ(&dl.sink(), &dl.source());
  EXPECT_EQ(dl.first.size(), 9u);
  EXPECT_EQ(dl.second.size(), 9u);
  // Periodic discrete, n = 7.
  auto dc = init_dwt_chunk_scratch<T>(7, 4, 3);
  EXPECT_EQ(lengths(dc.source()), std::vector<std::size_t>(N, 7));
  EXPECT_EQ(lengths(dc.first), std::vector<std::size_t>(N, 4));
  // With a third argument the two halves may differ, here 4 and 3 for 7 samples; the two-argument
  // form above gives both the same length.
  EXPECT_EQ(lengths(dc.second), std::vector<std::size_t>(N, 3));
  // Lifting, n = 9.
  auto ll = init_lwt_lane_scratch<T>(5, 4);
  EXPECT_EQ(ll.evens.size(), 5u);
  EXPECT_EQ(ll.odds.size(), 4u);
  auto lc = init_lwt_chunk_scratch<T>(5, 4);
  EXPECT_EQ(lengths(lc.evens), std::vector<std::size_t>(N, 5));
  EXPECT_EQ(lengths(lc.odds), std::vector<std::size_t>(N, 4));

  std::vector<const AlignedBuffer<T>*> all = {&dl.signal, &dl.first, &dl.second, &ll.evens, &ll.odds};
  for (std::size_t k = 0; k < N; ++k)
    for (auto* b : {&dc.signal[k], &dc.first[k], &dc.second[k], &lc.evens[k], &lc.odds[k]}) all.push_back(b);
  for (auto* b : all) EXPECT_TRUE(aligned_and_zero(*b));
}

TEST(AlignedBuffer, EmptyAllocatesNothing) {
  AlignedBuffer<double> b(0);
  EXPECT_EQ(b.data(), nullptr);
  EXPECT_EQ(b.size(), 0u);
  // A lane of one sample has one even and no odd element, so real passes do ask for empty buffers.
  auto s = init_lwt_lane_scratch<float>(1, 0);
  EXPECT_TRUE(s.odds.empty());
}

TEST(AlignedBuffer, MovesOwnership) {
  AlignedBuffer<float> a(33);
  a[32] = 1.5f;
  const float* p = a.data();
  AlignedBuffer<float> b(std::move(a));
  // The same address shows that the move hands over the allocation without copying it.
  EXPECT_EQ(b.data(), p);
  EXPECT_EQ(a.data(), nullptr);
  // Assigning back into the moved-from buffer must make it usable again, with its old contents.
  a = std::move(b);
  EXPECT_EQ(a[32], 1.5f);
}

TEST(AlignedBuffer, ReusedAndLargeBuffersStartZeroed) {
  // Sizes freed on a thread come back to it; each must be zero again.  From
  // a few MiB on, buffers come from the kernel.
  for (std::size_t len : {std::size_t{1000}, std::size_t{3} << 18}) {
    // Both buffers are freed at the end of a round, so later rounds can receive the memory that
    // was dirtied below. The larger length is 786432 doubles, or 6 MiB.
    for (int round = 0; round < 3; ++round) {
      AlignedBuffer<double> a(len), b(len);
      EXPECT_TRUE(aligned_and_zero(a) && aligned_and_zero(b)) << len;
      for (std::size_t k = 0; k < len; k += 97) a[k] = b[k] = -1.0;
    }
  }
}

TEST(AlignedBuffer, OversizedRequests) {
  // A byte size beyond the address space is an internal error...
  EXPECT_EQ(panic_message([] { AlignedBuffer<vorl::c128> b(SIZE_MAX / 8); }), "capacity overflow");
  // Rounding up to 128 bytes can add 127, so a request may take at most PTRDIFF_MAX - 127 bytes.
  // One double more than that panics, while the largest permitted count below gets as far as the
  // allocator.
  EXPECT_EQ(panic_message([] { AlignedBuffer<double> b((PTRDIFF_MAX - 127) / 8 + 1); }), "capacity overflow");
  // ... a size that fits but cannot be had is an allocation failure.
  EXPECT_THROW(AlignedBuffer<double> b((PTRDIFF_MAX - 127) / 8), std::bad_alloc);
}

}  // namespace
