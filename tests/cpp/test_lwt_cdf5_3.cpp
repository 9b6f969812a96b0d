// CDF5_3 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

constexpr std::size_t W = wavelet_v<vorl::bior::CDF5_3>;

// Forward multiplies s by Ks and d by Kd; the inverse swaps the two. Kd is one ulp below the
// double nearest to the square root of 2, and that makes Ks * Kd round to exactly 1. With
// 1.4142135623730951 the product would round to 1.0000000000000002 and a lone sample would not
// survive a round trip.
constexpr double Ks = 0.7071067811865476, Kd = 1.414213562373095;
// Multiples of u are the only doubles this small, so each rounding moves a value by a visible
// whole step. In the subnormal rows below, s unscales to 28, -10, 42 and d[0] to -8, in units of
// u. Its quarter taps are 7 and -2.5: fused, their sum 4.5 rounds to 4 and d[0] ends at -4;
// rounded separately, 7 - 2 = 5 and it ends at -3.
constexpr double u = std::numeric_limits<double>::denorm_min();

TEST(LiftingCdf53, WorkedValuesF64) {
  // Five s samples around four d samples give every d a real neighbour on both sides, so the
  // boundary mode enters only through the ends of s.
  const Lane s5 = {1, 2, 3, 4, 5}, d4 = {0.5, -1, 2, 0.25};
  // Under Symmetric the d before the first repeats d[0], so s[0] = (1 + (0.5 + 0.5) / 2) * Ks =
  // 1.5 * Ks, and s[1] = (2 + (0.5 - 1) / 2) * Ks = 1.75 * Ks.
  const Lane fwd_s = {1.0606601717798214, 1.2374368670764582, 2.4748737341529163,
                      3.6239222535810565, 3.7123106012293747};
  // The details use s as already updated, before its scaling: d[0] = (0.5 - (1.5 + 1.75) / 4) * Kd
  // = -0.3125 * Kd.
  const Lane fwd_d = {-0.44194173824159216, -3.270368862987782, -0.22097086912079608,
                      -3.314563036811941};
  // Inverse of s5, d4 in every mode: only s[0] and s[4] depend on the mode.
  const Lane inv_d = {1.414213562373095, 1.060660171779821, 3.8890872965260113, 3.3587572106361003};
  // The end samples each subtract half of a d outside the lane. For s[0] that is 1.4142 - (x +
  // 1.4142) / 2, where x is 0 under Zero (0.7071), d[0] under Symmetric (0) and d[1] under Reflect
  // (0.1768).
  auto inv_s = [](double first, double last) {
    return Lane{first, 1.590990257669732, 1.7677669529663687, 2.032931995911324, last};
  };
  // The forward gain on a constant is 2 * Ks, with zero details. Undoing it under Zero shows the
  // missing neighbours: s unscales to 6 and d[0] becomes (6 + 6) / 4 = 3, but s[0] = 6 - 3 / 2 =
  // 4.5 instead of 3.
  const double c3 = 4.242640687119286;  // forward of a constant lane of 3
  // Some expected values are rounding residue. AdjF of {1}, {1} under SAME_ON_ONE is Ks - Kd / 2,
  // zero in exact arithmetic, but the two are adjacent doubles and leave 1.1102230246251565e-16. A
  // change to the scale pair or to the order of operations can therefore alter these literals.
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {1}, {1.4142135623730951}, {0.0}},
      {Fwd, {B::Antisymmetric}, F64, {1}, {1}, {0.7071067811865476}, {1.414213562373095}},
      {Fwd, {B::Zero}, F64, {1}, {1}, {1.5 * Ks}, {0.625 * Kd}},
      {Fwd, {B::Symmetric}, F64, s5, d4, fwd_s, fwd_d},
      // inverse
      {Inv, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {Inv, SAME_ON_ONE, F64, {1.4142135623730951}, {0.0}, {1.0}, {1.0}},
      {Inv, {B::Antisymmetric}, F64, {0.7071067811865476}, {1.414213562373095}, {1.0}, {1.0}},
      {Inv, {B::Zero}, F64, {1.0606601717798214}, {0.8838834764831843}, {1.0}, {1.0}},
      {Inv, {B::Zero}, F64, {-0.0}, {-0.0}, {0.0}, {-0.0}},
      {Inv, SAME_ON_ONE, F64, {1, 2}, {0.5}, {0.0, 1.414213562373095}, {1.414213562373095}},
      {Inv, {B::Antisymmetric}, F64, {1, 2}, {0.5},
       {1.414213562373095, 2.82842712474619}, {1.414213562373095}},
      {Inv, {B::Zero}, F64, {1, 2}, {0.5},
       {0.7071067811865475, 2.1213203435596424}, {1.414213562373095}},
      {Inv, {B::Zero}, F64, {1, 2}, {0.5, -1},
       {0.7071067811865475, 2.1213203435596424}, {1.414213562373095, -1.1102230246251565e-16}},
      {Inv, {B::Periodic, B::Reflect}, F64, {1, 2}, {0.5, -1},
       {0.5303300858899107, 1.9445436482630056}, {1.414213562373095, 0.3535533905932736}},
      {Inv, {B::Constant, B::Symmetric}, F64, {1, 2}, {0.5, -1},
       {0.0, 1.7677669529663687}, {1.414213562373095, 0.7071067811865474}},
      {Inv, {B::Antisymmetric}, F64, {1, 2}, {0.5, -1},
       {1.414213562373095, 2.4748737341529163}, {1.414213562373095, -0.7071067811865476}},
      {Inv, {B::Smooth, B::Antireflect}, F64, {1, 2}, {0.5, -1},
       {-0.17677669529663698, 1.590990257669732}, {1.414213562373095, 1.060660171779821}},
      {Inv, {B::Symmetric}, F64, fwd_s, fwd_d,
       {1.0, 1.9999999999999998, 2.9999999999999996, 4.0, 5.0},
       {0.49999999999999994, -1.0, 2.0, 0.25}},
      {Inv, {B::Zero}, F64, s5, d4, inv_s(0.7071067811865475, 5.391689206547424), inv_d},
      {Inv, {B::Periodic}, F64, s5, d4, inv_s(-0.9722718241315027, 4.684582425360876), inv_d},
      {Inv, {B::Constant, B::Symmetric}, F64, s5, d4, inv_s(0.0, 3.712310601229374), inv_d},
      {Inv, {B::Reflect}, F64, s5, d4, inv_s(0.17677669529663698, 3.4471455582844186), inv_d},
      {Inv, {B::Antisymmetric}, F64, s5, d4,
       inv_s(1.414213562373095, 7.071067811865474), inv_d},
      {Inv, {B::Smooth, B::Antireflect}, F64, s5, d4,
       inv_s(-0.17677669529663698, 3.977475644174329), inv_d},
      {Inv, SAME_ON_ONE, F64, Lane(5, c3), Lane(5, 0.0), Lane(5, 3.0), Lane(5, 3.0)},
      {Inv, {B::Zero}, F64, Lane(5, c3), Lane(5, 0.0), {4.5, 3, 3, 3, 3.75}, {3, 3, 3, 3, 1.5}},
      {Inv, {B::Antisymmetric}, F64, Lane(5, c3), Lane(5, 0.0), {6, 3, 3, 3, 4.5}, {3, 3, 3, 3, 0}},
      // impulses in a long periodic lane: the synthesis filters
      {Inv, {B::Periodic}, F64, {0, 0, 0, 0, 1, 0, 0, 0}, Lane(8, 0.0),
       {0, 0, 0, -0.17677669529663687, 1.060660171779821, -0.17677669529663687, 0, 0},
       {0, 0, 0, 0.35355339059327373, 0.35355339059327373, 0, 0, 0}},
      {Inv, {B::Periodic}, F64, Lane(8, 0.0), {0, 0, 0, 0, 1, 0, 0, 0},
       {0, 0, 0, 0, -0.3535533905932738, -0.3535533905932738, 0, 0},
       {0, 0, 0, 0, 0.7071067811865476, 0, 0, 0}},
      // a subnormal product: fused in the interior on the scalar path, separate
      // in the vector path's leftover
      {Inv, {B::Periodic}, F64, {20 * u, -7 * u, 30 * u}, {-11 * u, -16 * u, 20 * u},
       {14 * u, -6 * u, 28 * u}, {-3 * u, -3 * u, 31 * u}, Paths::Vector},
      {Inv, {B::Periodic}, F64, {20 * u, -7 * u, 30 * u}, {-11 * u, -16 * u, 20 * u},
       {14 * u, -6 * u, 28 * u}, {-4 * u, -3 * u, 31 * u}, Paths::Scalar},
      // adjoints
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjF, SAME_ON_ONE, F64, {1}, {1}, {1.1102230246251565e-16}, {1.414213562373095}},
      {AdjF, {B::Antisymmetric}, F64, {1}, {1},
       {0.7071067811865476}, {1.414213562373095}},
      {AdjF, {B::Zero}, F64, {1}, {1}, {0.35355339059327384}, {1.590990257669732}},
      {AdjI, SAME_ON_ONE, F64, {1}, {1}, {1.414213562373095}, {0.0}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {1},
       {1.414213562373095}, {0.7071067811865476}},
      {AdjI, {B::Zero}, F64, {1}, {1}, {1.590990257669732}, {0.3535533905932738}},
      {AdjF, {B::Symmetric}, F64, s5, d4,
       {0.5303300858899107, 1.5909902576697321, 1.7677669529663693, 2.0329319959113246, 3.4471455582844195},
       {2.032931995911324, 0.2651650429449558, 4.728776599185037, 4.817164946833355}},
      {AdjF, {B::Periodic}, F64, s5, d4,
       {0.5303300858899107, 1.5909902576697321, 1.7677669529663693, 2.0329319959113246, 3.4471455582844195},
       {3.4913397321085786, 0.2651650429449558, 4.728776599185037, 3.358757210636101}},
      {AdjI, {B::Symmetric}, F64, s5, d4,
       {0.8838834764831843, 1.0606601717798212, 2.474873734152916, 2.7400387770978716, 4.684582425360877},
       {-1.0606601717798214, -2.4748737341529163, -1.0606601717798214, -4.772970773009196}},
  };
  check_worked(W, cases);
}

// With an empty d no lifting step has anything to add, so these rows test the scale pair alone and
// hold in all modes.
TEST(LiftingCdf53, WorkedValuesF32) {
  // The float pair is the float rounding of the double pair, so a round trip
  // of a lone sample lands one ulp below 1.
  check_worked(W, {
      {Fwd, ALL_MODES, F32, {1.0f}, {}, {0.70710677f}, {}},
      {Inv, ALL_MODES, F32, {0.70710677f}, {}, {0.99999994f}, {}},
  });
}

}  // namespace
