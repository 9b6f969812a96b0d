// The one-level kernels on the small cases that pin their definitions down:
// boundary values, worked sums in their exact order, empty and short lanes,
// and the length checks with their reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <source_location>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "dwt/discrete_transform.hpp"
#include "dwt/kernels.hpp"
#include "dwt/kernels/analysis.hpp"
#include "dwt/op_tables.hpp"
#include "dwt_test_support.hpp"
#include "panic.hpp"

// analysis.hpp is here for the extension rule alone: the analysis kernels
// this file reaches are the library's own instances (kernels/analysis_*.cpp),
// not compiled again here.
#define VORL_TEST_LIBRARY_ANALYSIS(T, W)                                                                   \
  extern template void vorl::dwt::dwt_forward<T, W>(const vorl::dwt::Taps<W>&, const vorl::dwt::Taps<W>&,  \
                                                    std::span<const T>, std::span<T>, std::span<T>,        \
                                                    const vorl::boundarys::BoundaryCondition&,             \
                                                    std::source_location);                                 \
  extern template void vorl::dwt::dwt_forward<T, W>(const vorl::dwt::Taps<W>&, const vorl::dwt::Taps<W>&,  \
                                                    std::span<const T>, std::span<T>, std::span<T>,        \
                                                    const vorl::dwt::ZeroExtension&, std::source_location);
// Each line covers one element type, with both the BoundaryCondition and the ZeroExtension
// overload. The declarations stand ahead of the tests because they hold back implicit
// instantiation only for uses that come after them.
VORL_DWT_WIDTHS(VORL_TEST_LIBRARY_ANALYSIS, float)
VORL_DWT_WIDTHS(VORL_TEST_LIBRARY_ANALYSIS, double)
VORL_DWT_WIDTHS(VORL_TEST_LIBRARY_ANALYSIS, vorl::c64)
VORL_DWT_WIDTHS(VORL_TEST_LIBRARY_ANALYSIS, vorl::c128)
#undef VORL_TEST_LIBRARY_ANALYSIS

namespace {

using namespace dwt_test;
using vorl::dwt::DiscreteTransform;
using vorl::dwt::Taps;
using vorl::dwt::ZeroExtension;
using B = BoundaryCondition;
namespace dwt = vorl::dwt;
namespace daub = vorl::daubechies;
namespace bior = vorl::bior;

const auto here = std::source_location::current();

template <std::size_t W> Taps<W> random_taps(std::uint64_t seed) {
  const auto v = random_lane<double>(W, seed);
  Taps<W> t{};
  for (std::size_t m = 0; m < W; ++m) t[m] = v[m];
  return t;
}

// Extended value of a lane at position i under bc.
double ext(B bc, const std::vector<double>& x, std::int64_t i) {
  // A view of x through the kernels' own extension rule. Positions inside the lane are answered
  // directly from x. Outside it, value() must report that a value exists; the tests below do not
  // call ext with Zero.
  const dwt::detail::Extended<dwt::detail::LaneOf<const double, 1>> lane{{x.data()}, x.size()};
  double v = 0;
  if (i >= 0 && i < static_cast<std::int64_t>(x.size())) return x[i];
  EXPECT_TRUE(lane.value(bc, i, 0, v));
  return v;
}

// Three samples are short enough for the extension to fold over more than once. Symmetric repeats
// the edge sample and has period 6, so -7 is x0 again; Reflect does not repeat it and has period
// 4, so 6 gives x2. Antisymmetric changes sign at each fold: 3 is -x2, but 6, behind two folds, is
// +x0.
TEST(DwtAnalysis, BoundaryValuesOfAShortLane) {
  // Antireflect mirrors through the edge point, so position -1 is 2 x0 - x1 = 2.5 + 0.5 = 3;
  // mirroring again around position -2 gives the value at -3. Smooth continues the line through
  // the two samples at the edge: at 5 it is 3 + 3.5 * 3 = 13.5. These samples and the results are
  // exact in binary, which lets EXPECT_EQ compare without a tolerance.
  const std::vector<double> x = {1.25, -0.5, 3.0};
  const double x0 = x[0], x1 = x[1], x2 = x[2];
  struct Case { B bc; std::int64_t i; double want; };
  const std::vector<Case> cases = {
      {B::Symmetric, -1, x0}, {B::Symmetric, -2, x1}, {B::Symmetric, -3, x2}, {B::Symmetric, -4, x2},
      {B::Symmetric, -5, x1}, {B::Symmetric, -6, x0}, {B::Symmetric, -7, x0}, {B::Symmetric, 3, x2},
      {B::Symmetric, 4, x1}, {B::Symmetric, 5, x0}, {B::Symmetric, 6, x0}, {B::Symmetric, 7, x1},
      {B::Reflect, -1, x1}, {B::Reflect, -2, x2}, {B::Reflect, -3, x1}, {B::Reflect, -4, x0},
      {B::Reflect, 3, x1}, {B::Reflect, 4, x0}, {B::Reflect, 5, x1}, {B::Reflect, 6, x2},
      {B::Antisymmetric, -1, -x0}, {B::Antisymmetric, -2, -x1}, {B::Antisymmetric, -3, -x2},
      {B::Antisymmetric, -4, x2}, {B::Antisymmetric, 3, -x2}, {B::Antisymmetric, 6, x0},
      {B::Antireflect, -1, 2 * x0 - x1}, {B::Antireflect, -3, (2 * x0 - 2 * x2) + x1},
      {B::Antireflect, 3, 2 * x2 - x1}, {B::Antireflect, 5, (-2 * x0 + 2 * x2) + x1},
      {B::Periodic, -1, x2}, {B::Periodic, -4, x2}, {B::Periodic, 4, x1},
      {B::Constant, -5, x0}, {B::Constant, 9, x2},
      {B::Smooth, -2, x0 + (x1 - x0) * -2.0}, {B::Smooth, 5, x2 + (x2 - x1) * 3.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ext(c.bc, x, c.i), c.want) << int(c.bc) << " i=" << c.i;
  const std::vector<double> two = {1.5, -2.0};
  EXPECT_EQ(ext(B::Reflect, two, -1), two[1]);
  EXPECT_EQ(ext(B::Reflect, two, -2), two[0]);
  EXPECT_EQ(ext(B::Reflect, two, 2), two[0]);
  EXPECT_EQ(ext(B::Reflect, two, 3), two[1]);
}

// n = 1, W = 4: every position is x[0] (Antisymmetric: alternating signs,
// Zero: only the term on x[0]).
TEST(DwtAnalysis, SingleSampleLaneWidthFour) {
  const auto lo = random_taps<4>(1), hi = random_taps<4>(2);
  const std::vector<double> x = {0.8125};
  const double v = x[0];
  // xe lists the four extended positions in ascending order, so tap 3 meets the first. The order
  // of addition and the start at 0 have to match the kernel's, since the results are compared
  // without a tolerance.
  const auto sum = [&](const Taps<4>& f, std::array<double, 4> xe) {  // taps 3 ... 0
    double acc = 0;
    for (int m = 3; m >= 0; --m) acc = acc + f[m] * xe[3 - m];
    return acc;
  };
  for (auto bc : ALL_MODES) {
    std::vector<double> s(2), d(2);
    dwt::dwt_forward<double, 4>(lo, hi, x, s, d, bc, here);
    // s[0] reads positions -3 ... 0, s[1] positions -1 ... 2.
    std::array<double, 4> e0 = {v, v, v, v}, e1 = {v, v, v, v};
    if (bc == B::Antisymmetric) {
      e0 = {-v, v, -v, v};
      e1 = {-v, v, -v, v};
    }
    // x[0] is the last position of the first window and the second position of the other, so it
    // meets tap 0 and then tap 2.
    if (bc == B::Zero) {
      EXPECT_EQ(s[0], 0.0 + lo[0] * v);
      EXPECT_EQ(s[1], 0.0 + lo[2] * v);
      EXPECT_EQ(d[1], 0.0 + hi[2] * v);
      continue;
    }
    EXPECT_EQ(s[0], sum(lo, e0)) << int(bc);
    EXPECT_EQ(d[0], sum(hi, e0)) << int(bc);
    EXPECT_EQ(s[1], sum(lo, e1)) << int(bc);
    EXPECT_EQ(d[1], sum(hi, e1)) << int(bc);
  }
}

// W = 2 with an odd lane: the last output pairs x[n-1] with xe(n).
TEST(DwtAnalysis, WidthTwoOddLane) {
  const auto lo = random_taps<2>(3), hi = random_taps<2>(4);
  const std::vector<double> x = {0.5, -1.5, 2.25};
  for (auto bc : {B::Zero, B::Symmetric, B::Antisymmetric, B::Periodic}) {
    std::vector<double> s(2), d(2);
    dwt::dwt_forward<double, 2>(lo, hi, x, s, d, bc, here);
    EXPECT_EQ(s[0], (0.0 + lo[1] * x[0]) + lo[0] * x[1]);
    // The last output covers positions 2 and 3. Under Zero the second term is left out; otherwise
    // xe(3) is x[2] = 2.25 for Symmetric, -2.25 for Antisymmetric and x[0] = 0.5 for Periodic.
    const double tail = bc == B::Zero ? 0.0 + lo[1] * x[2] : (0.0 + lo[1] * x[2]) + lo[0] * ext(bc, x, 3);
    EXPECT_EQ(s[1], tail) << int(bc);
  }
}

// An empty lane gives W/2 - c zero coefficients and reads nothing.
TEST(DwtAnalysis, EmptyLaneGivesZeros) {
  const auto check = [](auto w_tag, std::size_t count) {
    constexpr std::size_t W = decltype(w_tag)::value;
    auto s = garbage<double>(count), d = garbage<double>(count);
    dwt::dwt_forward<double, W>(random_taps<W>(5), random_taps<W>(6), {}, s, d, B::Periodic, here);
    EXPECT_TRUE(same_bits(s, std::vector<double>(count, 0.0)) && same_bits(d, s)) << W;
    auto sz = garbage<double>(count), dz = garbage<double>(count);
    dwt::dwt_forward<double, W>(random_taps<W>(5), random_taps<W>(6), {}, sz, dz, ZeroExtension{}, here);
    EXPECT_TRUE(same_bits(sz, s) && same_bits(dz, s)) << W;
  };
  check(std::integral_constant<std::size_t, 2>{}, 0);
  check(std::integral_constant<std::size_t, 4>{}, 2);
  check(std::integral_constant<std::size_t, 22>{}, 10);
}

// The rows follow W/2 - c + floor((n + c) / 2), with c = 1 for odd W/2 and 0 otherwise. For W = 4,
// n = 5 that is 2 + 2 = 4; for W = 6, n = 5 it is 2 + 3 = 5. Two neighbouring lane lengths can
// share a coefficient count, so the inverse cannot tell n from s and d and goes by the length of
// its output.
TEST(DwtAnalysis, CoefficientLengths) {
  const std::vector<std::pair<std::size_t, std::vector<std::size_t>>> table = {
      {2, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5}},
      {4, {2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
      {6, {2, 3, 3, 4, 4, 5, 5, 6, 6, 7}},
      {22, {10, 11, 11, 12, 12, 13, 13, 14, 14, 15}}};
  for (const auto& [w, lens] : table)
    for (std::size_t n = 0; n < lens.size(); ++n) EXPECT_EQ(dwt::detail::coeff_len(n, w), lens[n]);
}

// Zero extension, W = 8, n = 3: positions outside the lane are left out.
TEST(DwtAnalysis, ZeroExtensionShortLane) {
  const auto lo = random_taps<8>(7), hi = random_taps<8>(8);
  const std::vector<double> x = {0.25, -1.0, 0.625};
  std::vector<double> s(5), d(5);
  // Tap m of s[k] meets position 2k - m here. For k = 0 that leaves tap 0 on x[0]; for k = 4 x[0]
  // would need tap 8, which does not exist, so the sum begins with tap 7 on x[1].
  dwt::dwt_forward<double, 8>(lo, hi, x, s, d, ZeroExtension{}, here);
  const std::vector<double> want = {
      0.0 + lo[0] * x[0],
      ((0.0 + lo[2] * x[0]) + lo[1] * x[1]) + lo[0] * x[2],
      ((0.0 + lo[4] * x[0]) + lo[3] * x[1]) + lo[2] * x[2],
      ((0.0 + lo[6] * x[0]) + lo[5] * x[1]) + lo[4] * x[2],
      (0.0 + lo[7] * x[1]) + lo[6] * x[2]};
  EXPECT_TRUE(same_bits(s, want));
}

// A lane of -0 gives +0 everywhere; the sums start at +0.
TEST(DwtAnalysis, NegativeZerosGivePositiveZeros) {
  // Products of taps with -0 are zeros of either sign. Starting from +0 the sum remains +0, as +0
  // + -0 is +0 in the default rounding mode; starting from the first product could leave -0.
  const std::vector<double> x(9, -0.0);
  for (auto bc : ALL_MODES) {
    std::vector<double> s(8), d(8);
    vorl::dwt::DWT_OP_TABLE<double>.forward[3](x, s, d, bc);
    EXPECT_TRUE(same_bits(s, std::vector<double>(8, 0.0)) && same_bits(d, s)) << int(bc);
  }
  std::vector<double> s(5), d(4);
  vorl::dwt::DWT_PER_OP_TABLE<double>.forward_per[3](x, s, d);
  EXPECT_EQ(std::signbit(s[0]) || std::signbit(d[3]), false);
  EXPECT_TRUE(std::signbit(s[4]));  // the odd sample passes unchanged
}

// adjoint_inverse of an impulse at j is the synthesis tap that maps s[k] to
// x[j], a stored -0 tap included, which comes out as +0.
TEST(DwtAnalysis, ImpulseThroughAdjointInverseGivesSynthesisTaps) {
  using D = DiscreteTransform<bior::Bior1_3>;  // synthesis filters hold -0
  constexpr std::int64_t W = 6, c = 1;
  for (std::size_t n = 1; n <= 9; ++n)
    for (std::size_t j = 0; j < n; ++j) {
      std::vector<double> x(n, 0.0);
      x[j] = 1.0;
      const std::size_t count = dwt::detail::coeff_len(n, W);
      std::vector<double> s(count), d(count);
      vorl::dwt::DWT_OP_TABLE<double>.adjoint_inverse[15](x, s, d);
      for (std::size_t k = 0; k < count; ++k) {
        // The synthesis index rule: x[j] meets s[k] through tap t = j + W - 1 - c - 2k, here j + 4
        // - 2k. For j = 0 the taps 4, 2, 0 belong to k = 0, 1, 2; a t outside the filter means no
        // contribution and an expected +0.
        const std::int64_t t = static_cast<std::int64_t>(j) + W - 1 - c - 2 * static_cast<std::int64_t>(k);
        const bool inside = t >= 0 && t < W;
        // Adding 0.0 turns a stored -0 tap into +0, as the kernel's sum from +0 does; same_bits
        // would otherwise tell them apart.
        const double g = inside ? D::synthesis_lowpass[t] + 0.0 : 0.0;
        const double h = inside ? D::synthesis_highpass[t] + 0.0 : 0.0;
        EXPECT_TRUE(same_bits(std::vector<double>{s[k], d[k]}, std::vector<double>{g, h}))
            << "n=" << n << " j=" << j << " k=" << k;
      }
    }
}

// Synthesis sums in their order: ascending k, each term the two products
// summed first.
TEST(DwtSynthesis, WorkedSums) {
  // One step of the sum: both products of pair k are added together before they join the running
  // total. Adding them to the total one after the other could round differently.
  const auto term = [](const auto& lo, const auto& hi, std::size_t t, double s, double d) {
    return lo[t] * s + hi[t] * d;
  };
  {
    const auto lo = random_taps<4>(11), hi = random_taps<4>(12);
    const auto s = random_lane<double>(4, 13), d = random_lane<double>(4, 14);
    std::vector<double> x(5);
    // Tap t and pair k belong to x[i] when t = i + 3 - 2k lies in 0 to 3. For i = 1, k = 0 would
    // need tap 4, so the sum starts at k = 1 with tap 2.
    dwt::dwt_inverse<double, 4>(lo, hi, s, d, x, here);
    const auto T = [&](std::size_t t, std::size_t k) { return term(lo, hi, t, s[k], d[k]); };
    const std::vector<double> want = {(0.0 + T(3, 0)) + T(1, 1), (0.0 + T(2, 1)) + T(0, 2),
                                      (0.0 + T(3, 1)) + T(1, 2), (0.0 + T(2, 2)) + T(0, 3),
                                      (0.0 + T(3, 2)) + T(1, 3)};
    EXPECT_TRUE(same_bits(x, want)) << "W=4 n=5";
    std::vector<double> x2(2);
    dwt::dwt_inverse<double, 4>(lo, hi, std::span(s).first(3), std::span(d).first(3), x2, here);
    EXPECT_TRUE(same_bits(x2, {(0.0 + T(3, 0)) + T(1, 1), (0.0 + T(2, 1)) + T(0, 2)})) << "W=4 n=2";
  }
  {
    const auto lo = random_taps<6>(15), hi = random_taps<6>(16);
    const auto s = random_lane<double>(4, 17), d = random_lane<double>(4, 18);
    const auto T = [&](std::size_t t, std::size_t k) { return term(lo, hi, t, s[k], d[k]); };
    std::vector<double> x(3);
    // W = 6 has c = 1, so the tap index is i + 4 - 2k and x[1] begins with tap 5 on pair 0.
    dwt::dwt_inverse<double, 6>(lo, hi, s, d, x, here);
    EXPECT_TRUE(same_bits(x, {((0.0 + T(4, 0)) + T(2, 1)) + T(0, 2), ((0.0 + T(5, 0)) + T(3, 1)) + T(1, 2),
                              ((0.0 + T(4, 1)) + T(2, 2)) + T(0, 3)}))
        << "W=6 n=3";
    std::vector<double> x1(1);
    dwt::dwt_inverse<double, 6>(lo, hi, std::span(s).first(3), std::span(d).first(3), x1, here);
    EXPECT_TRUE(same_bits(x1, {((0.0 + T(4, 0)) + T(2, 1)) + T(0, 2)})) << "W=6 n=1";
  }
  {
    const auto lo = random_taps<2>(19), hi = random_taps<2>(20);
    const auto s = random_lane<double>(2, 21), d = random_lane<double>(2, 22);
    const auto T = [&](std::size_t t, std::size_t k) { return term(lo, hi, t, s[k], d[k]); };
    std::vector<double> x(3);
    dwt::dwt_inverse<double, 2>(lo, hi, s, d, x, here);
    EXPECT_TRUE(same_bits(x, {0.0 + T(0, 0), 0.0 + T(1, 0), 0.0 + T(0, 1)})) << "W=2 n=3";
  }
  {
    const auto lo = random_taps<8>(23), hi = random_taps<8>(24);
    const auto s = random_lane<double>(4, 25), d = random_lane<double>(4, 26);
    const auto T = [&](std::size_t t, std::size_t k) { return term(lo, hi, t, s[k], d[k]); };
    std::vector<double> x(1);
    dwt::dwt_inverse<double, 8>(lo, hi, s, d, x, here);
    EXPECT_TRUE(same_bits(x, {(((0.0 + T(7, 0)) + T(5, 1)) + T(3, 2)) + T(1, 3)})) << "W=8 n=1";
  }
}

TEST(DwtSynthesis, OutputIsFullyWrittenAndZerosArePositive) {
  const auto lo = random_taps<10>(27), hi = random_taps<10>(28);
  const auto s = random_lane<double>(9, 29), d = random_lane<double>(9, 30);
  auto x = garbage<double>(10);
  dwt::dwt_inverse<double, 10>(lo, hi, s, d, x, here);
  for (double v : x) EXPECT_FALSE(std::isnan(v));
  Taps<10> positive{};
  // With equal positive taps each product with -0 is -0, and so is the sum of the two. The result
  // is +0 only because the total starts at +0; taps of mixed sign could produce +0 by themselves.
  for (auto& t : positive) t = 0.5;
  const std::vector<double> zeros(9, -0.0);
  dwt::dwt_inverse<double, 10>(positive, positive, zeros, zeros, x, here);
  EXPECT_TRUE(same_bits(x, std::vector<double>(10, 0.0)));
}

// n = 8 and n = 9 share their coefficient length for W = 4; the first eight
// samples agree although the two lanes split into vector steps differently.
TEST(DwtSynthesis, LaneLengthDoesNotChangeSharedSamples) {
  const auto lo = random_taps<4>(31), hi = random_taps<4>(32);
  const auto s = random_lane<float>(6, 33), d = random_lane<float>(6, 34);
  // N is 2 + floor(8 / 2) = 2 + floor(9 / 2) = 6 for both, so the two calls read the same s and d.
  std::vector<float> x8(8), x9(9);
  dwt::dwt_inverse<float, 4>(lo, hi, s, d, x8, here);
  dwt::dwt_inverse<float, 4>(lo, hi, s, d, x9, here);
  EXPECT_TRUE(same_bits(x8, std::vector<float>(x9.begin(), x9.begin() + 8)));
}

// Daubechies1, n = 3, s = [0, 1], d = [0, 0]: x[i] is s[1] of the analysis
// of the unit sample at i.
TEST(DwtAdjointForward, Daubechies1ShortLaneTable) {
  const double h = 0.7071067811865476;
  const std::vector<double> s = {0, 1}, d = {0, 0};
  // Only s[1] is set, and it reads positions 2 and 3, so x[2] receives h and the samples behind
  // xe(3) receive h times their weights. Symmetric has xe(3) = x[2], which makes 2h; Periodic has
  // x[0]; Smooth and Antireflect both have 2 x[2] - x[1], hence 3h at position 2 and -h at
  // position 1.
  const std::vector<std::pair<B, std::vector<double>>> table = {
      {B::Zero, {0, 0, h}},
      {B::Symmetric, {0, 0, 1.4142135623730951}},
      {B::Periodic, {h, 0, h}},
      {B::Smooth, {0, -h, 2.121320343559643}},
      {B::Antireflect, {0, -h, 2.121320343559643}}};
  for (const auto& [bc, want] : table) {
    auto x = garbage<double>(3);
    vorl::dwt::DWT_OP_TABLE<double>.adjoint_forward[0](s, d, x, bc);
    EXPECT_TRUE(same_bits(x, want)) << int(bc);
  }
}

// An empty lane: the head coefficients scatter nothing, nothing is written.
TEST(DwtAdjointForward, EmptyLane) {
  for (auto bc : ALL_MODES) {
    const std::vector<double> s(4, 1.0), d(4, 1.0);
    // Width 8 gives four coefficients for an empty lane and width 2 gives none, so both calls pass
    // the length checks. Nothing is compared; a stop would escape as an exception and fail the
    // test.
    vorl::dwt::DWT_OP_TABLE<double>.adjoint_forward[3](s, d, std::span<double>{}, bc);
    vorl::dwt::DWT_OP_TABLE<double>.adjoint_forward[0]({}, {}, std::span<double>{}, bc);
  }
}

TEST(DwtPeriodic, WorkedSums) {
  const auto lo = random_taps<4>(41), hi = random_taps<4>(42);
  const auto x = random_lane<double>(3, 43);
  std::vector<double> s(2), d(1);
  dwt::dwt_per_forward<double, 4>(lo, hi, x, s, d, here);
  // n = 3: x[2] set aside; the rest is the two-sample lane, taps 3 ... 0
  // meeting x[1], x[0], x[1], x[0].
  EXPECT_EQ(s[0], (((0.0 + lo[3] * x[1]) + lo[2] * x[0]) + lo[1] * x[1]) + lo[0] * x[0]);
  EXPECT_EQ(d[0], (((0.0 + hi[3] * x[1]) + hi[2] * x[0]) + hi[1] * x[1]) + hi[0] * x[0]);
  EXPECT_TRUE(same_bits(std::vector<double>{s[1]}, std::vector<double>{x[2]}));

  const auto l2 = random_taps<2>(44), h2 = random_taps<2>(45);
  std::vector<double> s1(1), d1(1);
  dwt::dwt_per_forward<double, 2>(l2, h2, std::span(x).first(2), s1, d1, here);
  EXPECT_EQ(s1[0], (0.0 + l2[1] * x[0]) + l2[0] * x[1]);

  // Synthesis, W = 4, m = 3: x[0] draws on pair 2 through tap 3, then pair 0 through tap 1.
  const auto cs = random_lane<double>(3, 46), cd = random_lane<double>(3, 47);
  std::vector<double> out(6);
  // out[5] needs pairs 2 and 3, and pair 3 wraps to 0. Wrapped pairs keep their place in the sum:
  // pair 2 stands in for pair -1 and comes first in out[0], while pair 0 comes last in out[5].
  dwt::dwt_per_inverse<double, 4>(lo, hi, cs, cd, out, here);
  EXPECT_EQ(out[0], (0.0 + (lo[3] * cs[2] + hi[3] * cd[2])) + (lo[1] * cs[0] + hi[1] * cd[0]));
  EXPECT_EQ(out[5], (0.0 + (lo[2] * cs[2] + hi[2] * cd[2])) + (lo[0] * cs[0] + hi[0] * cd[0]));
}

TEST(DwtPeriodic, DegenerateLanes) {
  const auto lo = random_taps<22>(48), hi = random_taps<22>(49);
  const std::span<const double> none;
  dwt::dwt_per_forward<double, 22>(lo, hi, none, {}, {}, here);
  dwt::dwt_per_inverse<double, 22>(lo, hi, none, none, {}, here);
  // A single sample is the unpaired one and is copied through in both directions. The value -0.0
  // shows that it does not pass through a sum, which would start at +0 and give +0.0.
  const std::vector<double> one = {-0.0};
  std::vector<double> s(1, 5.0), x(1, 5.0);
  dwt::dwt_per_forward<double, 22>(lo, hi, one, s, {}, here);
  dwt::dwt_per_inverse<double, 22>(lo, hi, one, {}, x, here);
  EXPECT_TRUE(same_bits(s, one) && same_bits(x, one));
}

// Rotating an even lane left by two rotates the coefficients left by one.
TEST(DwtPeriodic, RotationByTwoSamples) {
  vorl::for_each_wavelet([]<class Wavelet>(std::size_t w) {
    // Twelve samples are fewer than the taps of the wider filters, so there every window wraps
    // around. Equality to the bit requires that wrapped and unwrapped windows add the same terms
    // in the same order. The lane has to be even: in an odd one the last sample stands outside the
    // cycle.
    const auto x = random_lane<float>(12, w);
    std::vector<float> r(x.begin() + 2, x.end());
    r.push_back(x[0]);
    r.push_back(x[1]);
    std::vector<float> s(6), d(6), rs(6), rd(6);
    vorl::dwt::DWT_PER_OP_TABLE<float>.forward_per[w](x, s, d);
    vorl::dwt::DWT_PER_OP_TABLE<float>.forward_per[w](r, rs, rd);
    std::rotate(s.begin(), s.begin() + 1, s.end());
    std::rotate(d.begin(), d.begin() + 1, d.end());
    EXPECT_TRUE(same_bits(s, rs) && same_bits(d, rd)) << vorl::WAVELET_NAMES[w];
  });
}

// CDF5_3 on [1, 2, 3, 4, 5]: forward_per and its would-be adjoint differ,
// as the filters are not orthogonal.
TEST(DwtOperations, Cdf53PeriodicWorkedExample) {
  const std::vector<double> x = {1, 2, 3, 4, 5};
  std::vector<double> s(3), d(2);
  // The last sample, 5, passes through; the rest is the cycle 1, 2, 3, 4. The analysis lowpass
  // sqrt(2)/4 * {1, 2, 1} around the first sample gives (4 + 2 + 2) * sqrt(2)/4 = 2.828, around
  // the third (2 + 6 + 4) * sqrt(2)/4 = 4.243.
  vorl::dwt::DWT_PER_OP_TABLE<double>.forward_per[31](x, s, d);
  EXPECT_TRUE(same_bits(s, {2.8284271247461903, 4.242640687119286, 5}));
  // Now the synthesis lowpass does the work, sqrt(2)/8 * {-1, 2, 6, 2, -1}: around the first
  // sample (-3 + 8 + 6 + 4 - 3) * sqrt(2)/8 = 2.121, around the third (-1 + 4 + 18 + 8 - 1) *
  // sqrt(2)/8 = 4.950.
  vorl::dwt::DWT_PER_OP_TABLE<double>.adjoint_inverse_per[31](x, s, d);
  EXPECT_TRUE(same_bits(s, {2.121320343559643, 4.949747468305833, 5}));
}

TEST(DwtOperations, FloatLanesUseTapsRoundedToFloat) {
  const std::vector<float> x = {1.0f, 0.0f};
  std::vector<float> s(1), d(1);
  vorl::dwt::DWT_OP_TABLE<float>.forward[0](x, s, d, B::Symmetric);
  EXPECT_EQ(s[0], 0.7071067690849304f);
  EXPECT_EQ(d[0], 0.7071067690849304f);  // highpass [-h, h]: h meets x[0]
  EXPECT_NE(static_cast<double>(s[0]), 0.7071067811865476);
}

// Every entry is the operation of its own wavelet and element type.
template <class T> void check_tables() {
  // A second set of tables, filled from each wavelet's own class, is compared with the library's
  // entry by entry as function pointers. An entry in the wrong slot fails without running a
  // transform. These tables start out null, so an index that for_each_wavelet left out would not
  // match a filled entry.
  vorl::dwt::DwtOps<T> own{};
  vorl::dwt::DwtPerOps<T> own_per{};
  vorl::for_each_wavelet([&]<class Wavelet>(std::size_t w) {
    using D = DiscreteTransform<Wavelet>;
    own.adjoint_forward[w] = &D::template adjoint_forward<T>;
    own.adjoint_inverse[w] = &D::template adjoint_inverse<T>;
    own.forward[w] = &D::template forward<T>;
    own.inverse[w] = &D::template inverse<T>;
    own_per.adjoint_forward_per[w] = &D::template adjoint_forward_per<T>;
    own_per.adjoint_inverse_per[w] = &D::template adjoint_inverse_per<T>;
    own_per.forward_per[w] = &D::template forward_per<T>;
    own_per.inverse_per[w] = &D::template inverse_per<T>;
  });
  const auto& ops = vorl::dwt::DWT_OP_TABLE<T>;
  const auto& per = vorl::dwt::DWT_PER_OP_TABLE<T>;
  for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
    EXPECT_EQ(ops.adjoint_forward[w], own.adjoint_forward[w]) << w;
    EXPECT_EQ(ops.adjoint_inverse[w], own.adjoint_inverse[w]) << w;
    EXPECT_EQ(ops.forward[w], own.forward[w]) << w;
    EXPECT_EQ(ops.inverse[w], own.inverse[w]) << w;
    EXPECT_EQ(per.adjoint_forward_per[w], own_per.adjoint_forward_per[w]) << w;
    EXPECT_EQ(per.adjoint_inverse_per[w], own_per.adjoint_inverse_per[w]) << w;
    EXPECT_EQ(per.forward_per[w], own_per.forward_per[w]) << w;
    EXPECT_EQ(per.inverse_per[w], own_per.inverse_per[w]) << w;
  }
}

TEST(DwtOperations, TablesHoldEachWaveletsOwnOperations) {
  check_tables<float>();
  check_tables<double>();
  check_tables<vorl::c64>();
  check_tables<vorl::c128>();
}

// The stop report: message (and values), at the calling operation.
void expect_stop(const std::function<void()>& call, const std::string& message) {
  // The whole message must match, and the reported location must lie in discrete_transform.hpp, at
  // the operation and not in a kernel further down. An exception of another type is not caught
  // here and fails the test.
  try {
    call();
    ADD_FAILURE() << "no stop; expected " << message;
  } catch (const vorl::Panic& p) {
    EXPECT_EQ(p.message(), message);
    EXPECT_TRUE(std::string(p.where().file_name()).ends_with("dwt/discrete_transform.hpp"))
        << p.where().file_name();
  }
}
// Builds the report of a failed equality. In the pair checks left is s.len() and right is d.len();
// in the coefficient checks left is the length that x calls for and right is s.len(); in the
// periodic sums left is x.len() and right is s.len() + d.len().
std::string equality(const std::string& message, std::size_t left, std::size_t right) {
  return "assertion `left == right` failed: " + message + "\n  left: " + std::to_string(left) +
         "\n right: " + std::to_string(right);
}

TEST(DwtOperations, LengthChecksStopBeforeWriting) {
  const std::string pair = "'d.len()' must be equal to 's.len()'";
  const std::string coeff = "'s.len()` and `d.len()' are inconsistent with 'x.len()'";
  const std::string per_pair = "'d.len()' must be equal to or 1 less than 's.len()'";
  const std::string per_sum = "'s.len()` + `d.len()' must be equal to `x.len()'";
  const auto& ops = vorl::dwt::DWT_OP_TABLE<double>;
  const auto& per = vorl::dwt::DWT_PER_OP_TABLE<double>;
  auto x = garbage<double>(5);
  auto s = garbage<double>(6), d = garbage<double>(6);
  // Copies from before the calls; the comparison at the end shows that the stopped operations
  // wrote nothing.
  const auto x0 = x, s0 = s;
  const auto sp = [](std::vector<double>& v, std::size_t n) { return std::span<double>(v).first(n); };
  const B bc = B::Symmetric;
  // Daubechies2 (W = 4): N(5) = 4.
  expect_stop([&] { ops.forward[1](x, sp(s, 4), sp(d, 5), bc); }, equality(pair, 4, 5));
  // Both lengths are wrong here, 5 and 6 against 4, and the mismatch between s and d is what gets
  // reported: that check comes before the one against x.
  expect_stop([&] { ops.forward[1](x, sp(s, 5), sp(d, 6), bc); }, equality(pair, 5, 6));
  expect_stop([&] { ops.forward[1](x, sp(s, 5), sp(d, 5), bc); }, equality(coeff, 4, 5));
  expect_stop([&] { ops.adjoint_inverse[1](x, sp(s, 3), sp(d, 3)); }, equality(coeff, 4, 3));
  expect_stop([&] { ops.inverse[1](sp(s, 4), sp(d, 3), x); }, equality(pair, 4, 3));
  expect_stop([&] { ops.inverse[1](sp(s, 5), sp(d, 5), x); }, equality(coeff, 4, 5));
  expect_stop([&] { ops.adjoint_forward[1](sp(s, 4), sp(d, 3), x, bc); }, equality(pair, 4, 3));
  expect_stop([&] { ops.adjoint_forward[1](sp(s, 5), sp(d, 5), x, bc); }, equality(coeff, 4, 5));
  // An empty lane with c = 0 has no first sample to split off.
  expect_stop([&] { ops.inverse[1](sp(s, 2), sp(d, 2), std::span<double>{}); }, "mid > len");
  ops.inverse[2](sp(s, 2), sp(d, 2), std::span<double>{});  // c = 1: returns
  expect_stop([&] { per.forward_per[1](x, sp(s, 2), sp(d, 3)); }, per_pair);
  expect_stop([&] { per.forward_per[1](x, sp(s, 4), sp(d, 2)); }, per_pair);
  expect_stop([&] { per.forward_per[1](x, sp(s, 2), sp(d, 2)); }, equality(per_sum, 5, 4));
  expect_stop([&] { per.adjoint_inverse_per[1](sp(x, 4), sp(s, 3), sp(d, 2)); }, equality(per_sum, 4, 5));
  // s.len() + d.len() is 4 and matches x, so the sum rule alone would accept this call; the pair
  // rule refuses it, since 1 is two less than 3.
  expect_stop([&] { per.inverse_per[1](sp(s, 3), sp(d, 1), sp(x, 4)); }, per_pair);
  expect_stop([&] { per.inverse_per[1](sp(s, 2), sp(d, 2), sp(x, 3)); }, equality(per_sum, 3, 4));
  expect_stop([&] { per.adjoint_forward_per[1](sp(s, 2), sp(d, 1), sp(x, 4)); }, equality(per_sum, 4, 3));
  // Lengths 1 and 0 are an allowed pair, so it is the sum rule that stops an empty lane with one
  // coefficient.
  expect_stop([&] { per.forward_per[1](std::span<double>{}, sp(s, 1), {}); }, equality(per_sum, 0, 1));
  EXPECT_TRUE(same_bits(s, s0) && same_bits(d, s0) && same_bits(x, x0));
}

}  // namespace
