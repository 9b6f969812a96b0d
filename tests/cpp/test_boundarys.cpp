/*
 * Checks how get_parts rewrites a signal index, inside or outside the signal, as a short list of
 * weighted sample indices under each boundary condition. Each result is flattened by as_vec, so
 * one comparison covers weights, indices, their order and their number. Fixed tables come first,
 * then degenerate lengths, float rounding and periodicity.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "boundarys.hpp"

using vorl::boundarys::BoundaryCondition;
using vorl::boundarys::get_parts;

namespace {

std::vector<std::pair<std::optional<double>, std::uint64_t>> as_vec(
    const vorl::boundarys::PartList<double>& l) {
  std::vector<std::pair<std::optional<double>, std::uint64_t>> v;
  for (auto& p : l) v.push_back({p.weight, p.index});
  return v;
}
using P = std::pair<std::optional<double>, std::uint64_t>;
// An absent weight counts as 1. It compares unequal to a stored 1.0, so the tables also pin down
// which terms carry no weight.
const std::optional<double> none;

TEST(GetParts, TableForLengthFive) {
  using B = BoundaryCondition;
  struct C { B bc; std::int64_t i; std::vector<P> want; };
  // Weights can be checked on the ramp x[j] = j, which Smooth and Antireflect continue:
  // Antireflect at -6 gives 2*0 - 2*4 + 2 = -6. Antisymmetric at 10 has been mirrored twice, so
  // its sign is back to plus.
  const std::vector<C> cases = {
      {B::Zero, -1, {}}, {B::Zero, 4, {{none, 4}}},
      {B::Periodic, -1, {{none, 4}}}, {B::Periodic, 12, {{none, 2}}},
      {B::Constant, -7, {{none, 0}}}, {B::Constant, 9, {{none, 4}}},
      {B::Symmetric, -1, {{none, 0}}}, {B::Symmetric, 5, {{none, 4}}}, {B::Symmetric, -6, {{none, 4}}},
      {B::Reflect, -1, {{none, 1}}}, {B::Reflect, 5, {{none, 3}}}, {B::Reflect, -5, {{none, 3}}},
      {B::Antisymmetric, -1, {{-1.0, 0}}}, {B::Antisymmetric, -6, {{none, 4}}},
      {B::Antisymmetric, 10, {{none, 0}}},
      {B::Smooth, -2, {{3.0, 0}, {-2.0, 1}}}, {B::Smooth, 6, {{-2.0, 3}, {3.0, 4}}},
      {B::Antireflect, -1, {{2.0, 0}, {-1.0, 1}}}, {B::Antireflect, 6, {{2.0, 4}, {-1.0, 2}}},
      {B::Antireflect, -6, {{2.0, 0}, {-2.0, 4}, {none, 2}}}, {B::Antireflect, 2, {{none, 2}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(as_vec(get_parts<double>(c.bc, 5, c.i)), c.want)
        << "bc=" << int(c.bc) << " i=" << c.i;
  }
}

TEST(GetParts, ShortSignals) {
  using B = BoundaryCondition;
  // With one sample there is no neighbour to mirror onto or take a slope from, so these conditions
  // all fall back to sample 0, unweighted.
  for (auto bc : {B::Reflect, B::Smooth, B::Antireflect, B::Symmetric, B::Periodic, B::Constant})
    for (std::int64_t i : {-3, -2, -1, 0, 1, 2, 3})
      EXPECT_EQ(as_vec(get_parts<double>(bc, 1, i)), (std::vector<P>{{none, 0}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antisymmetric, 1, -1)), (std::vector<P>{{-1.0, 0}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antisymmetric, 1, 1)), (std::vector<P>{{-1.0, 0}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antisymmetric, 1, 2)), (std::vector<P>{{none, 0}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antisymmetric, 1, -2)), (std::vector<P>{{none, 0}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Zero, 1, 1)), (std::vector<P>{}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antireflect, 2, 2)), (std::vector<P>{{2.0, 1}, {-1.0, 0}}));
  // Index 1 appears twice: terms on the same sample stay separate.
  EXPECT_EQ(as_vec(get_parts<double>(B::Antireflect, 2, 3)),
            (std::vector<P>{{-2.0, 0}, {2.0, 1}, {none, 1}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antireflect, 2, -3)),
            (std::vector<P>{{4.0, 0}, {-2.0, 1}, {-1.0, 1}}));
  EXPECT_EQ(as_vec(get_parts<double>(B::Antireflect, 3, -57)),
            (std::vector<P>{{30.0, 0}, {-28.0, 2}, {-1.0, 1}}));
  for (int b = 0; b < 8; ++b)
    EXPECT_TRUE(get_parts<double>(BoundaryCondition(b), 0, 0).empty());
}

TEST(GetParts, SinglePrecisionRoundsLargeWeights) {
  // The exact first weight is 1 + 300000000; floats near 3e8 are 32 apart, so it rounds to 3e8.
  auto l = get_parts<float>(BoundaryCondition::Smooth, 1000000000, -300000000);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(*l[0].weight, 3e8f);
}

TEST(GetParts, SymmetricFamiliesArePeriodic) {
  using B = BoundaryCondition;
  // Length 1 is left out because the Reflect period 2n - 2 would be 0.
  for (std::uint64_t n : {2u, 3u, 7u})
    for (std::int64_t i = -40; i < 40; ++i) {
      const auto sn = static_cast<std::int64_t>(n);
      EXPECT_EQ(as_vec(get_parts<double>(B::Symmetric, n, i)), as_vec(get_parts<double>(B::Symmetric, n, i + 2 * sn)));
      EXPECT_EQ(as_vec(get_parts<double>(B::Antisymmetric, n, i)),
                as_vec(get_parts<double>(B::Antisymmetric, n, i + 2 * sn)));
      // Reflect does not repeat the end samples: n = 3 runs 0 1 2 1, period 4, where Symmetric
      // runs 0 1 2 2 1 0, period 6.
      EXPECT_EQ(as_vec(get_parts<double>(B::Reflect, n, i)), as_vec(get_parts<double>(B::Reflect, n, i + 2 * sn - 2)));
    }
}
}  // namespace
