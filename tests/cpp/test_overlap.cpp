#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "binding/overlap.hpp"

using vorl::py::Footprint;
using vorl::py::overlaps_itself;
using vorl::py::share_elements;

namespace {

// Every byte of every element, and whether some byte was reached twice.
std::multiset<std::int64_t> bytes_of(const Footprint& f) {
  std::multiset<std::int64_t> out;
  if (f.empty()) return out;
  std::vector<std::int64_t> index(f.extents.size(), 0);
  for (;;) {
    auto at = static_cast<std::int64_t>(f.base);
    for (std::size_t k = 0; k < index.size(); ++k) at += index[k] * f.strides[k];
    for (std::int64_t b = 0; b < f.itemsize; ++b) out.insert(at + b);
    std::size_t k = index.size();
    while (k > 0 && ++index[k - 1] == f.extents[k - 1]) index[--k] = 0;
    if (k == 0) return out;
  }
}

bool brute_share(const Footprint& a, const Footprint& b) {
  const auto sa = bytes_of(a), sb = bytes_of(b);
  for (auto x : sa)
    if (sb.count(x) > 0) return true;
  return false;
}

bool brute_self(const Footprint& a) {
  const auto s = bytes_of(a);
  return std::set<std::int64_t>(s.begin(), s.end()).size() != s.size();
}

Footprint random_footprint(std::mt19937& gen) {
  Footprint f;
  f.base = 1000 + gen() % 48;  // bases need not be aligned to each other
  f.itemsize = 1 + gen() % 8;
  const int rank = static_cast<int>(gen() % 4);
  for (int k = 0; k < rank; ++k) {
    f.extents.push_back(gen() % 5);
    f.strides.push_back(static_cast<std::int64_t>(gen() % 41) - 20);
  }
  return f;
}

}  // namespace

TEST(Overlap, AgreesWithEnumerationOfTheBytes) {
  std::mt19937 gen(7);
  for (int it = 0; it < 20000; ++it) {
    const Footprint a = random_footprint(gen), b = random_footprint(gen);
    ASSERT_EQ(share_elements(a, b), brute_share(a, b)) << "case " << it;
    ASSERT_EQ(share_elements(b, a), brute_share(a, b)) << "case " << it;
    ASSERT_EQ(overlaps_itself(a), brute_self(a)) << "case " << it;
  }
}

TEST(Overlap, LargeViewsOfOneBuffer) {
  // Channels of a 1000 x 1000 x 8 float64 image: disjoint, though their
  // ranges span the whole buffer; every channel shares with a row of pixels.
  const auto channel = [](std::int64_t c) { return Footprint{8000 + 8 * std::uint64_t(c), 8, {1000, 1000}, {64000, 64}}; };
  for (std::int64_t c = 0; c < 8; ++c) {
    EXPECT_FALSE(overlaps_itself(channel(c)));
    for (std::int64_t d = 0; d < 8; ++d) EXPECT_EQ(share_elements(channel(c), channel(d)), c == d);
    EXPECT_TRUE(share_elements(channel(c), Footprint{8000 + 64000 * 999, 8, {8}, {8}}));
  }
  // Reversed and transposed views reach the same elements.
  const Footprint whole{8000, 8, {1000, 8000}, {64000, 8}};
  const Footprint reversed{8000 + 64000 * 999 + 8 * 7999, 8, {8000, 1000}, {-8, -64000}};
  EXPECT_TRUE(share_elements(whole, reversed));
  EXPECT_FALSE(overlaps_itself(reversed));
}

TEST(Overlap, ZeroStrideWritesOneElementTwice) {
  EXPECT_TRUE(overlaps_itself(Footprint{0, 8, {3}, {0}}));
  EXPECT_TRUE(overlaps_itself(Footprint{0, 8, {4, 2}, {8, 0}}));
  EXPECT_FALSE(overlaps_itself(Footprint{0, 8, {4, 1}, {8, 0}}));
}

TEST(Overlap, PastTheWorkLimitTheAnswerIsShared) {
  // Element offsets {0, 4, 5, 9, 10, 14} against {2, 8}: disjoint, but only
  // a search tells.
  const Footprint a{1000, 8, {2, 3}, {32, 40}};
  const Footprint b{1016, 8, {2}, {48}};
  EXPECT_FALSE(share_elements(a, b));
  EXPECT_TRUE(share_elements(a, b, 0));
}
