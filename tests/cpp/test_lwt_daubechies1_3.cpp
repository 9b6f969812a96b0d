// Daubechies1 to Daubechies3 lifting: worked values bit for bit on both paths,
// their constants, and the filters they are equivalent to.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ios>
#include <string>
#include <utility>
#include <vector>

#include "lifting_forms.hpp"
#include "lwt/plan.hpp"

namespace {

using namespace vorl::testing;
using vorl::daubechies::Daubechies1;
using vorl::daubechies::Daubechies2;
using vorl::daubechies::Daubechies3;
// Tests the three shortest Daubechies wavelets from several independent sides. Tables of expected
// halves fix the rounding of the four operations and the effect of the boundary modes, and the
// float coefficients and scales are compared as bit patterns. The periodic forward is then matched
// with the classical filter sums, and the adjoints with the transposed matrices of the operations
// they belong to. Tables catch a changed rounding, while the filter and matrix tests catch a wrong
// transform even if the tables were regenerated from it.
constexpr std::size_t D1 = wavelet_v<Daubechies1>, D2 = wavelet_v<Daubechies2>, D3 = wavelet_v<Daubechies3>;

constexpr double KS1 = 1.4142135623730951;
// This is 1 / KS1 rounded to double, one step below the double nearest to 1/sqrt(2), which prints
// as 0.7071067811865476. Writing that value, or KS1 / 2, would change the expected bits.
constexpr double KD1 = 0.7071067811865475;

TEST(LiftingDaubechies1, ForwardWorkedValues) {
  check_worked(D1, {
      // A lane of length 1 is only scaled.
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * KS1}, {}},
      {Fwd, {B::Periodic}, F64, {1, 1}, {1, 1}, {KS1, KS1}, {0, 0}},
      // [a, b] needs no extension: s = (a + (b - a)/2) Ks, d = (b - a) Kd.
      {Fwd, ALL_MODES, F64, {2}, {7}, {4.5 * KS1}, {5 * KD1}},
      // [a, b, c] = [1, 4, 5]: s1 = c + E/2, E the extension of d = [3] at 1.
      {Fwd, SAME_ON_ONE, F64, {1, 5}, {4}, {2.5 * KS1, 6.5 * KS1}, {3 * KD1}},
      {Fwd, {B::Zero}, F64, {1, 5}, {4}, {2.5 * KS1, 5 * KS1}, {3 * KD1}},
      {Fwd, {B::Antisymmetric}, F64, {1, 5}, {4}, {2.5 * KS1, 3.5 * KS1}, {3 * KD1}},
  });
}

TEST(LiftingDaubechies1, InverseWorkedValues) {
  // The inverse scales first, then undoes the steps backwards. For s = 1, d = 8: s = 0.7071 and d
  // = 11.3137, then s - d/2 = -4.9497, then d + s = 6.3640.
  check_worked(D1, {
      {Inv, ALL_MODES, F64, {1}, {}, {KD1}, {}},
      {Inv, ALL_MODES, F64, {1}, {8}, {-4.949747468305834}, {6.363961030678928}},
      // s[1] reads the extension of d at index 1.
      {Inv, {B::Zero}, F64, {1, 2}, {8}, {-4.949747468305834, 1.414213562373095}, {6.363961030678928}},
      {Inv, {B::Symmetric}, F64, {1, 2}, {8}, {-4.949747468305834, -4.242640687119286},
       {6.363961030678928}},
      {Inv, {B::Antisymmetric}, F64, {1, 2}, {8}, {-4.949747468305834, 7.0710678118654755},
       {6.363961030678928}},
  });
}

TEST(LiftingDaubechies1, AdjointWorkedValues) {
  // Shared by the three boundary variants: the inverse adjoint first adds d to s[0], giving (3 +
  // 7) * KD1 and 5 * KD1, before the boundary has a say. The mode only decides how s[1] is
  // scattered back into d.
  const Lane s_ai = {7.071067811865475, 3.5355339059327373};
  // The forward adjoint scales first, so s = [3, 5], d = [7] become [4.2426, 7.0711] and [4.9497].
  // d gains s[0]/2 and then the boundary share of s[1]/2: +3.5355 for a repeated element, nothing
  // under Zero, -3.5355 under Antisymmetric. This yields 10.6066, 7.0711 and 3.5355, and s[0]
  // finally loses that d.
  check_worked(D1, {
      {AdjF, ALL_MODES, F64, {3}, {}, {4.242640687119286}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {2.1213203435596424}, {}},
      {AdjF, ALL_MODES, F64, {3}, {7}, {-2.828427124746189}, {7.071067811865475}},
      {AdjI, ALL_MODES, F64, {3}, {7}, {7.071067811865475}, {2.8284271247461903}},
      // (2, 1): the right scatter of the update step at position 1.
      {AdjF, SAME_ON_ONE, F64, {3, 5}, {7}, {-6.363961030678928, 7.0710678118654755},
       {10.606601717798213}},
      {AdjF, {B::Zero}, F64, {3, 5}, {7}, {-2.828427124746189, 7.0710678118654755},
       {7.071067811865475}},
      {AdjF, {B::Antisymmetric}, F64, {3, 5}, {7}, {0.7071067811865488, 7.0710678118654755},
       {3.535533905932737}},
      {AdjI, SAME_ON_ONE, F64, {3, 5}, {7}, s_ai, {-0.7071067811865476}},
      {AdjI, {B::Zero}, F64, {3, 5}, {7}, s_ai, {2.8284271247461903}},
      {AdjI, {B::Antisymmetric}, F64, {3, 5}, {7}, s_ai, {6.3639610306789285}},
  });
}

TEST(LiftingDaubechies1, RoundTripOfOneSampleIsNotExact) {
  // The rounded factors KS1 and KD1 multiply to slightly less than 1, so 7 comes back one double
  // lower. Demanding exact round trips would therefore fail even on a lane that is merely scaled.
  check_round_trips(D1, {{{B::Symmetric}, F64, {7.0}, {}, {6.999999999999999}, {}}});
}

TEST(LiftingDaubechies2, ForwardWorkedValues) {
  // The steps are d[i] -= sqrt(3) s[i], then s[i] gains multiples of d[i] and d[i + 1], then d[i]
  // += s[i - 1]. Only the last s and d[0] read outside equal halves, so Symmetric and Zero agree
  // elsewhere. For d[0], 4 - sqrt(3) = 2.2679 scaled by 0.5176 gives 1.1740 under Zero; Symmetric
  // first adds s[0] = 1.8792 and gets 2.1467.
  check_worked(D2, {
      // d[2] is a vector leftover of the first predict step and s[0] the single
      // interior element of the update step: separate on the vector path only.
      {Fwd, {B::Symmetric}, F64, {1, 2, 3}, {4, 5, 6},
       {3.6302682514234905, 5.044481813796587, 6.3639610306789285},
       {2.146704334929381, 1.7677669529663684, 1.767766952966369}, Paths::Scalar},
      {Fwd, {B::Symmetric}, F64, {1, 2, 3}, {4, 5, 6},
       {3.6302682514234905, 5.044481813796587, 6.3639610306789285},
       {2.146704334929381, 1.7677669529663687, 1.7677669529663687}, Paths::Vector},
      {Fwd, {B::Zero}, F64, {1, 2, 3}, {4, 5, 6},
       {3.6302682514234905, 5.044481813796587, 6.46798656186045},
       {1.1739768886521125, 1.7677669529663684, 1.767766952966369}, Paths::Scalar},
      {Fwd, {B::Zero}, F64, {1, 2, 3}, {4, 5, 6},
       {3.6302682514234905, 5.044481813796587, 6.46798656186045},
       {1.1739768886521125, 1.7677669529663687, 1.7677669529663687}, Paths::Vector},
      {Fwd, {B::Symmetric}, F64, {1, 2, 3}, {4, 5},
       {3.6302682514234905, 4.949747468305834, 6.786864775393217}, {2.146704334929381, 1.7677669529663687}},
      {Fwd, {B::Zero}, F64, {1, 2, 3}, {4, 5},
       {3.6302682514234905, 5.148507344978109, 5.79555495773441}, {1.1739768886521125, 1.7677669529663687}},
  });
}

TEST(LiftingDaubechies2, InverseWorkedValues) {
  // With s = [1, 2], d = [8] under Zero, both taps of s[1] lie beyond d, so it is only scaled: 2 *
  // 0.5176 = 1.0353. s[0] is the same as for s = [1], because it does not depend on s[1].
  check_worked(D2, {
      {Inv, ALL_MODES, F64, {1}, {}, {0.5176380902050415}, {}},
      // The last step's only interior element is a vector leftover.
      {Inv, SAME_ON_ONE, F64, {1}, {8}, {-4.949747468305833}, {6.3639610306789285}, Paths::Scalar},
      {Inv, SAME_ON_ONE, F64, {1}, {8}, {-4.949747468305833}, {6.363961030678929}, Paths::Vector},
      {Inv, {B::Zero}, F64, {1}, {8}, {-6.174492339697421}, {4.760278777324329}},
      {Inv, {B::Zero}, F64, {1, 2}, {8}, {-6.174492339697421, 1.035276180410083}, {4.760278777324329}},
      {Inv, {B::Symmetric}, F64, {1, 2}, {8}, {-4.949747468305833, -4.432109378100791},
       {6.3639610306789285}, Paths::Scalar},
      {Inv, {B::Symmetric}, F64, {1, 2}, {8}, {-4.949747468305833, -4.432109378100791},
       {6.363961030678929}, Paths::Vector},
  });
}

TEST(LiftingDaubechies2, RoundTripOfOneSampleIsNotExact) {
  check_round_trips(D2, {{{B::Zero}, F64, {1.0}, {}, {0.9999999999999999}, {}}});
}

TEST(LiftingDaubechies2, AdjointWorkedValues) {
  // Smooth reads x[-1] as 2 x[0] - x[1], so the adjoint must send a value v at -1 back as 2v to
  // index 0 and -v to index 1. Two elements per half are the fewest that give this slope.
  check_worked(D2, {
      {AdjF, ALL_MODES, F64, {3}, {}, {5.79555495773441}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {1.5529142706151244}, {}},
      {AdjF, SAME_ON_ONE, F64, {3}, {7}, {-2.828427124746188}, {7.071067811865475}},
      {AdjF, {B::Zero}, F64, {3}, {7}, {-4.827139565742771}, {6.133015542648714}},
      {AdjF, {B::Antisymmetric}, F64, {3}, {7}, {-5.985023648715915}, {4.70951079458485}},
      // Smooth: the left scatter at -1 gets the parts (2, 0) and (-1, 1).
      {AdjF, {B::Smooth}, F64, {1, 2}, {3, 4}, {-1.1807785086403115, -1.6476486161058772},
       {4.785662768694064, 2.2854050431714104}, Paths::Scalar},
      {AdjF, {B::Smooth}, F64, {1, 2}, {3, 4}, {-1.1807785086403113, -1.6476486161058772},
       {4.785662768694064, 2.2854050431714104}, Paths::Vector},
      {AdjI, {B::Smooth}, F64, {1, 2}, {3, 4}, {2.594992071013407, 4.4760757408520675},
       {-0.5430220815747795, 3.3714492063209702}, Paths::Scalar},
      {AdjI, {B::Smooth}, F64, {1, 2}, {3, 4}, {2.594992071013407, 4.4760757408520675},
       {-0.5430220815747795, 3.37144920632097}, Paths::Vector},
  });
}

TEST(LiftingDaubechies3, ForwardWorkedValues) {
  // Under Zero, s = [1], d = [0] gives the same s as the lone sample: the step that could feed the
  // changed d back into s reads only past d's single element. The other modes supply a value
  // there, and s moves.
  check_worked(D3, {
      {Fwd, ALL_MODES, F64, {1}, {}, {0.4318799915172828}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865476}, {-0.7071067811865475}},
      {Fwd, {B::Zero}, F64, {1}, {0}, {0.4318799915172828}, {-0.8159388362420901}},
      {Fwd, {B::Antisymmetric}, F64, {1}, {0}, {-0.2126482230504356}, {-0.9771288212070568}},
  });
}

TEST(LiftingDaubechies3, InverseWorkedValues) {
  // d of one element extended up to three places beyond its end.
  const Lane s = {1, 2}, d = {3};
  // In the rows over s and d, two elements in s separate modes that coincide on one. Constant and
  // Symmetric agree one place out, with s[-1] = 1 and s[2] = 2, and part only at the second place,
  // so their different results show that reads go that far. Smooth and Antireflect share a row
  // because both continue 1, 2 as a straight line.
  check_worked(D3, {
      {Inv, ALL_MODES, F64, {1}, {}, {2.3154580430707044}, {}},
      {Inv, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {0.7071067811865475}},
      {Inv, {B::Zero}, F64, {1}, {0}, {0.33640064456478425}, {0.8159388362420901}},
      {Inv, {B::Antisymmetric}, F64, {1}, {0}, {-0.21264822305043563}, {0.9771288212070568}},
      // The forward results of s = [1], d = [0] come back exactly.
      {Inv, SAME_ON_ONE, F64, {0.7071067811865476}, {-0.7071067811865475}, {1}, {0}},
      {Inv, {B::Zero}, F64, {0.4318799915172828}, {-0.8159388362420901}, {1}, {0}},
      {Inv, {B::Antisymmetric}, F64, {-0.2126482230504356}, {-0.9771288212070568}, {1}, {0}},
      {Inv, {B::Zero}, F64, s, d, {-2.806170542812884, 4.630916086141409}, {2.1115788107939384}},
      {Inv, {B::Periodic, B::Reflect}, F64, s, d, {-0.9686322988500944, 1.3468257442206104},
       {2.6447199427894112}},
      {Inv, {B::Constant}, F64, s, d, {-1.414213562373094, 0.9012444806976108}, {2.82842712474619}},
      {Inv, {B::Symmetric}, F64, s, d, {-1.4890886892743307, 0.8263693537963732}, {2.9033022516474265}},
      {Inv, {B::Antisymmetric}, F64, s, d, {-2.8336318743949453, 9.78000600360706}, {0.40673574303118654}},
      {Inv, {B::Smooth, B::Antireflect}, F64, s, d, {-1.7100445720936222, 0.6054134709770818},
       {2.8623840529004965}},
  });
}

TEST(LiftingDaubechies3, AdjointWorkedValues) {
  // For two elements x[-2] = 2 x[0] - x[2] and x[2] = 2 x[1] - x[0], so x[-2] = 3 x[0] - 2 x[1];
  // for [1, 2] that is -1. The weight 3 arrives as two additions, and merging them could round
  // differently.
  check_worked(D3, {
      {AdjF, ALL_MODES, F64, {3}, {}, {1.2956399745518483}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {6.9463741292121135}, {}},
      // Antireflect: position -2 scatters to index 0 twice (weight 2, then 1).
      {AdjF, {B::Antireflect}, F64, {1, 2}, {3, 4}, {-1.8292893717645615, -0.9991377529816285},
       {5.045067113943766, 2.0260006979217104}},
  });
}

// Under Zero an element whose taps all fall outside keeps its -0: no zero is added.
TEST(LiftingDaubechies3, NegativeZeroSurvivesUnderZero) {
  // Adding +0.0 to -0.0 gives +0.0, so an implementation that fetched a zero for an outside tap
  // and added it would lose the sign. Multiplying by the positive scale keeps it. Since -0.0 ==
  // 0.0, an ordinary comparison would not notice the difference.
  check_worked(D3, {
      {Fwd, {B::Zero}, F64, {0.5, -0.0}, {0.25}, {ANY, -0.0}, {ANY}},
      {Inv, {B::Zero}, F64, {0.5, -0.0}, {0.25}, {ANY, -0.0}, {ANY}},
  });
}

TEST(LiftingDaubechies1to3, SinglePrecisionConstants) {
  using vorl::lwt::DirectStep;
  // Comparing patterns rather than values pins each float exactly, sign included, without trusting
  // a decimal literal to round the right way.
  const auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  using D1s0 = DirectStep<Daubechies1, 0, float, false>;
  using D1s1 = DirectStep<Daubechies1, 1, float, false>;
  using D2s0 = DirectStep<Daubechies2, 0, float, false>;
  using D2s1 = DirectStep<Daubechies2, 1, float, false>;
  using D2s2 = DirectStep<Daubechies2, 2, float, false>;
  using D3s0 = DirectStep<Daubechies3, 0, float, false>;
  using D3s1 = DirectStep<Daubechies3, 1, float, false>;
  using D3s2 = DirectStep<Daubechies3, 2, float, false>;
  using D3s3 = DirectStep<Daubechies3, 3, float, false>;
  // Steps with two taps have two entries, coef[0] and coef[1], and their order matters as much as
  // their values. The first two entries are the -1 and 1/2 of the Daubechies1 formulas used in the
  // tables above.
  const std::vector<std::pair<float, std::uint32_t>> coefs = {
      {D1s0::coef[0], 0xBF800000}, {D1s1::coef[0], 0x3F000000}, {D2s0::coef[0], 0xBFDDB3D7},
      {D2s1::coef[0], 0x3EDDB3D7}, {D2s1::coef[1], 0xBD8930A3}, {D2s2::coef[0], 0x3F800000},
      {D3s0::coef[0], 0x401B3B59}, {D3s1::coef[0], 0x3DA27CBA}, {D3s1::coef[1], 0xBEB46C28},
      {D3s2::coef[0], 0xC0394D5F}, {D3s2::coef[1], 0x3F0FB8E3}, {D3s3::coef[0], 0xBCA1CBDD}};
  for (const auto& [c, want] : coefs) EXPECT_EQ(bits(c), want) << std::hex << want;

  // The scale pairs, read back from lanes of one sample: forward gives 1*Ks,
  // inverse 1*Kd.
  const auto scaled = [&](std::size_t w, LiftingOp op) {
    // With d empty no lifting step contributes, and multiplying by 1 is exact, so the bits left in
    // s[0] are those of the scale itself. The operation works in place, hence the fresh vectors
    // for each call.
    std::vector<float> s = {1}, d;
    apply_op(w, op, SimdLevel::Scalar, s, d, B::Zero);
    return bits(s[0]);
  };
  // In float the Daubechies1 pair differs by exactly one exponent step, 0x00800000, a factor of 2.
  // The double pair KS1 and KD1 does not have this property.
  EXPECT_EQ(scaled(D1, LiftingOp::Forward), 0x3FB504F3u);
  EXPECT_EQ(scaled(D1, LiftingOp::Inverse), 0x3F3504F3u);
  EXPECT_EQ(scaled(D2, LiftingOp::Forward), 0x3FF746EAu);
  EXPECT_EQ(scaled(D2, LiftingOp::Inverse), 0x3F0483EEu);
  EXPECT_EQ(scaled(D3, LiftingOp::Forward), 0x3EDD1F60u);
  EXPECT_EQ(scaled(D3, LiftingOp::Inverse), 0x40143077u);
}

// Under Periodic on an even lane, forward equals the orthonormal Daubechies
// analysis: s[i] = sum h[k] x[2i + k], d[i] = sum (-1)^k h[k] x[2i + 1 - k].
void expect_filter_identity(std::size_t w, const std::vector<double>& h) {
  PeriodicFilters f;
  for (std::size_t k = 0; k < h.size(); ++k) {
    f.s_taps.push_back({static_cast<int>(k), h[k]});
    // The offset is formed in int because 1 - k would wrap in size_t once k exceeds 1. For four
    // taps the offsets are 1, 0, -1, -2 with signs +, -, +, -. For Daubechies1 this is (x[2i + 1]
    // - x[2i]) / sqrt(2), the same d as in its worked rows.
    f.d_taps.push_back({1 - static_cast<int>(k), (k % 2 ? -1 : 1) * h[k]});
  }
  // Lanes shorter than the filter are included on purpose: at n = 2 the six taps of Daubechies3
  // wrap around so that each sample is hit three times. Lengths must be even, or periodic
  // extension of the halves would no longer match that of the whole lane. The trace names the
  // length when a check fails.
  for (const std::size_t n : {2, 4, 6, 8, 10, 16, 30}) {
    SCOPED_TRACE("n = " + std::to_string(n));
    check_periodic_filters(w, f, n);
  }
}

TEST(LiftingDaubechies1to3, PeriodicForwardIsTheDaubechiesAnalysis) {
  const double r2 = std::sqrt(2.0), r3 = std::sqrt(3.0);
  expect_filter_identity(D1, {1 / r2, 1 / r2});
  // The Daubechies2 taps are about 0.4830, 0.8365, 0.2241 and -0.1294. As for the other two
  // filters, they add up to sqrt(2).
  expect_filter_identity(D2, {(1 + r3) / (4 * r2), (3 + r3) / (4 * r2), (3 - r3) / (4 * r2), (1 - r3) / (4 * r2)});
  expect_filter_identity(D3, {0.33267055295008263, 0.8068915093110925, 0.45987750211849154, -0.13501102001025458,
                              -0.08544127388202666, 0.03522629188570953});
}

TEST(LiftingDaubechies2, PeriodicConstantLane) {
  // Taps summing to sqrt(2) turn a constant 3 into 3 * sqrt(2), and their alternating sum of 0
  // clears d. The steps involve sqrt(3), so the zeros are reached only up to rounding.
  check_worked(D2, {
      {Fwd, {B::Periodic}, F64, Lane(4, 3.0), Lane(4, 3.0), Lane(4, 3 * std::sqrt(2.0)), Lane(4, 0.0), Paths::Both,
       {.abs = 1e-14}},
  });
}

// The adjoints are the transposes of the operations' matrices, short halves
// included; Daubechies1's products are exact, so its matrices match exactly.
void expect_transposed_matrices(std::size_t w, double tolerance) {
  // Lengths 0 to 9 include the empty lane, the single sample with no d, and halves shorter than a
  // step's reach. s takes the extra sample of an odd lane: n = 5 splits into 3 and 2.
  for (const SimdLevel path : lifting_paths())
    for (const B bc : ALL_BOUNDARY_CONDITIONS)
      for (std::size_t n = 0; n <= 9; ++n)
        for (const auto& [op, adj] : {std::pair{LiftingOp::Forward, LiftingOp::AdjointForward},
                                      std::pair{LiftingOp::Inverse, LiftingOp::AdjointInverse}}) {
          // Both matrices are taken on the same path and with the same halves, so a mismatch
          // points to the adjoint's boundary scatter or step order and not to a difference between
          // paths.
          const auto m = lifting_matrix(w, op, path, (n + 1) / 2, n / 2, bc);
          const auto a = lifting_matrix(w, adj, path, (n + 1) / 2, n / 2, bc);
          EXPECT_LE(transpose_mismatch(m, a), tolerance)
              << op_name(adj) << ' ' << bc_name(bc) << ' ' << path_name(path) << " n=" << n;
        }
}

TEST(LiftingDaubechies1to3, AdjointMatricesAreTransposes) {
  expect_transposed_matrices(D1, 0);
  // Irrational coefficients make the operation and its adjoint round their products and sums in
  // different orders, so corresponding entries can differ in the last digits.
  expect_transposed_matrices(D2, 1e-14);
  expect_transposed_matrices(D3, 1e-14);
}

}  // namespace
