#include <gtest/gtest.h>

#include <cstdint>

#include "binding/borrow.hpp"
#include "panic.hpp"

using vorl::py::Access;
using vorl::py::borrow;
using vorl::py::Footprint;
using vorl::py::release;

namespace {
Footprint range(std::uintptr_t lo, std::uintptr_t hi) { return Footprint::bytes(lo, hi); }
}  // namespace

TEST(BorrowRegistry, SharedReadersCoexist) {
  const auto a = borrow(range(1000, 1100), Access::Shared);
  const auto b = borrow(range(1050, 1200), Access::Shared);
  release(a);
  release(b);
}

TEST(BorrowRegistry, ExclusiveRefusedAgainstAnyOverlap) {
  // An output held by one running call, and what other calls may not do.
  const auto out = borrow(range(2000, 2100), Access::Exclusive);
  EXPECT_THROW(borrow(range(2050, 2060), Access::Shared), vorl::Panic);
  EXPECT_THROW(borrow(range(1990, 2001), Access::Exclusive), vorl::Panic);
  EXPECT_THROW(borrow(range(2099, 3000), Access::Exclusive), vorl::Panic);
  // Touching ends and empty ranges do not overlap.
  const auto next = borrow(range(2100, 2200), Access::Exclusive);
  const auto empty = borrow(range(2050, 2050), Access::Exclusive);
  release(out);
  release(next);
  release(empty);

  const auto in = borrow(range(4000, 4100), Access::Shared);
  EXPECT_THROW(borrow(range(4000, 4100), Access::Exclusive), vorl::Panic);
  release(in);
}

TEST(BorrowRegistry, ReleaseFreesTheRangeAgain) {
  const auto out = borrow(range(5000, 5100), Access::Exclusive);
  EXPECT_THROW(borrow(range(5000, 5100), Access::Exclusive), vorl::Panic);
  release(out);
  const auto again = borrow(range(5000, 5100), Access::Exclusive);
  release(again);
}

TEST(BorrowRegistry, InterleavedOutputsCoexist) {
  // Even and odd columns of one 4 x 8 float64 buffer, written by two calls at
  // once; a view of the whole buffer shares elements with both.
  const Footprint even{6000, 8, {4, 4}, {64, 16}};
  const Footprint odd{6008, 8, {4, 4}, {64, 16}};
  const auto a = borrow(even, Access::Exclusive);
  const auto b = borrow(odd, Access::Exclusive);
  EXPECT_THROW(borrow(Footprint{6000, 8, {4, 8}, {64, 8}}, Access::Shared), vorl::Panic);
  EXPECT_THROW(borrow(Footprint{6016, 8, {2}, {64}}, Access::Shared), vorl::Panic);
  release(a);
  release(b);
}

TEST(BorrowRegistry, OverlapsAreFoundWhateverTheArraysSpan) {
  // Arrays from a few bytes to many megabytes, meeting at the start, the
  // middle or the end of a large one, or across the boundaries of any
  // power-of-two block of memory.
  constexpr std::uintptr_t base = std::uintptr_t{1} << 40;
  const auto big = borrow(range(base, base + (std::uintptr_t{64} << 20)), Access::Exclusive);
  for (std::uintptr_t at : {base, base + (std::uintptr_t{32} << 20) + 3, base + (std::uintptr_t{64} << 20) - 1})
    EXPECT_THROW(borrow(range(at, at + 1), Access::Shared), vorl::Panic) << at - base;
  release(big);
  for (unsigned bits = 4; bits <= 30; bits += 2) {
    const std::uintptr_t edge = base + (std::uintptr_t{5} << bits);
    const auto below = borrow(range(edge - 8, edge + 8), Access::Exclusive);
    EXPECT_THROW(borrow(range(edge + 7, edge + 100), Access::Shared), vorl::Panic) << bits;
    const auto above = borrow(range(edge + 8, edge + 100), Access::Exclusive);
    release(below);
    release(above);
  }
}
