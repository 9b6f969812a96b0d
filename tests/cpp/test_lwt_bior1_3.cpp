// Bior1_3 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

// Pins the Bior1_3 lifting to fixed numbers for the forward (Fwd), the inverse (Inv) and the
// adjoint of each (AdjF, AdjI). The expected values follow one scheme: the forward replaces d[i]
// by d[i] - s[i], adds d[i]/2 - d[i-1]/16 + d[i+1]/16 to s[i], then scales s by Ks and d by Kd,
// and the inverse undoes this in reverse order. A row holds the operation, its boundary modes, the
// element type, two input halves and two expected halves. Shared halves are built first, and
// check_worked takes the whole table.
constexpr std::size_t W = wavelet_v<vorl::bior::Bior1_3>;

// Kd is the double just below Ks/2, so the last digits show which factor was applied. The inverse
// of (1), (1) under Zero therefore gives Kd - Ks/2 = -1.1e-16, not 0.
constexpr double Ks = 1.4142135623730951, Kd = 0.7071067811865475;
// Counting in units of u makes the rounding visible. In the first subnormal forward rows d[1] = 4u
// - u = 3u. Separate steps round 1.5u to 2u, reach 3u, and scaling by Ks gives 4u (2e-323). A
// fused step rounds 2.5u to 2u, which scales to 3u (1.5e-323).
constexpr double u = std::numeric_limits<double>::denorm_min();

TEST(LiftingBior13, WorkedValuesF64) {
  // One more s than d, as in a lane of odd length: s[4] has no detail of its own, so its update
  // reads d[4] and d[5] from the extension.
  const Lane s5 = {1, 2, 3, 4, 5}, d4 = {0.5, -1, 2, 0.25};
  // For s[0], d[-1] = d[0] = -0.5 and d[1] = -3 give 1 - 0.25 + 0.03125 - 0.1875 = 0.59375, times
  // Ks.
  const Lane fwd_sym_s = {0.8396893026590252, 0.6629126073623883, 3.469242645196499,
                          2.7621358640099514, 4.662485338448798};
  // Holds for every mode, since d[i] - s[i] never reads past an end: -0.5, -3, -1, -3.75, times
  // Kd.
  const Lane fwd_d = {-0.35355339059327373, -2.1213203435596424, -0.7071067811865475,
                      -2.651650429449553};
  // The last s depends most on the mode. Zero leaves 5 + 3.75/16 = 5.234375, times Ks = 7.4025;
  // Symmetric reads d[4] = -3.75 and d[5] = -1 and gets 3.296875.
  auto fwd_last = [](double last) { return Want{ANY, ANY, ANY, ANY, last}; };
  // A linear lane x[k] = k: d = Kd and s[i] = Ks (2i + 1/2) wherever the
  // extension continues the constant d.
  auto ramp = [](int ns, int nd) {
    // Even positions 2i go to s and odd ones 2i + 1 to d, so each difference is 1 before scaling.
    const auto [s, d] = halves(ns + nd, [](double q) { return q; });
    Lane ws(ns);
    for (int i = 0; i < ns; ++i) ws[i] = Ks * (2 * i + 0.5);
    return WorkedCase{Fwd, SAME_ON_ONE, F64, s, d, ws, Lane(nd, Kd)};
  };
  // Only d[1] and d[2] are free of the mode: they build on s[1] and s[2], whose taps stay within
  // d[0] to d[3].
  const Want inv_d_common = {ANY, 0.5745242597140694, 3.4250484713723397, ANY};
  // The adjoint inverse returns Kd (s[i] + d[i]), for example (1 + 0.5) Kd = 1.0607, and 5 Kd for
  // the unpaired s[4]. No extension enters, so the half is shared by all modes.
  const Lane adj_s = {1.0606601717798212, 0.7071067811865475, 3.5355339059327373, 3.005203820042827,
                      3.5355339059327373};
  // Some rows fix more than a magnitude. With s = -0.0 and d = 0.0, Zero must skip the taps
  // outside the lane to keep -0.0, as adding a zero product of the other sign gives the 0.0 seen
  // under Periodic.
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, ALL_MODES, F64, {1}, {3}, {2.8284271247461903}, {1.414213562373095}},
      {Fwd, {B::Zero}, F64, {1, 2}, {4},
       {3.5355339059327378, 2.563262081801235}, {2.1213203435596424}},
      {Fwd, {B::Antisymmetric}, F64, {1, 2}, {4},
       {3.5355339059327378, 0.7071067811865476}, {2.1213203435596424}},
      {Fwd, SAME_ON_ONE, F64, {1, 2}, {4},
       {3.5355339059327378, 4.949747468305833}, {2.1213203435596424}},
      {Fwd, {B::Symmetric}, F64, s5, d4, fwd_sym_s, fwd_d},
      {Fwd, {B::Zero}, F64, s5, d4, fwd_last(7.40252411554667), fwd_d},
      {Fwd, {B::Periodic}, F64, s5, d4, fwd_last(6.783805682008441), fwd_d},
      {Fwd, {B::Constant}, F64, s5, d4, fwd_last(4.419417382415922), fwd_d},
      {Fwd, {B::Reflect}, F64, s5, d4, fwd_last(6.430252291415167), fwd_d},
      {Fwd, {B::Antisymmetric}, F64, s5, d4, fwd_last(10.142562892644541), fwd_d},
      {Fwd, {B::Smooth}, F64, s5, d4, fwd_last(1.988737822087165), fwd_d},
      {Fwd, {B::Antireflect}, F64, s5, d4, fwd_last(2.408582473416678), fwd_d},
      {Fwd, ALL_MODES, F64, Lane(4, 3.0), Lane(3, 3.0), Lane(4, 3 * Ks), Lane(3, 0.0)},
      {Fwd, ALL_MODES, F64, Lane(6, 3.0), Lane(6, 3.0), Lane(6, 3 * Ks), Lane(6, 0.0)},
      ramp(4, 4), ramp(5, 4), ramp(9, 8),
      // subnormal products: fused in the interior on the scalar path, separate
      // in the vector leftover and on the edges
      {Fwd, {B::Zero}, F64, {1, u, 1, 1}, {1, 4 * u, 1, 1},
       {ANY, 2e-323, ANY, ANY}, {ANY, ANY, ANY, ANY}, Paths::Vector},
      {Fwd, {B::Zero}, F64, {1, u, 1, 1}, {1, 4 * u, 1, 1},
       {ANY, 1.5e-323, ANY, ANY}, {ANY, ANY, ANY, ANY}, Paths::Scalar},
      {Fwd, {B::Zero}, F64, {1, u, 1, u, 1}, {1, 4 * u, 1, 4 * u, 1},
       {ANY, 1.5e-323, ANY, 2e-323, ANY}, {ANY, ANY, ANY, ANY, ANY}},
      // inverse
      {Inv, ALL_MODES, F64, {1}, {}, {0.7071067811865475}, {}},
      {Inv, {B::Zero}, F64, {1}, {1}, {-1.1102230246251565e-16}, {1.414213562373095}},
      {Inv, SAME_ON_ONE, F64, {1}, {1}, {-6.938893903907228e-17}, {1.4142135623730951}},
      {Inv, {B::Antisymmetric}, F64, {1}, {1},
       {-1.5265566588595902e-16}, {1.414213562373095}},
      {Inv, {B::Symmetric}, F64, s5, d4,
       {0.48613591206575135, 1.9887378220871645, 0.5966213466261494, 2.80633003783411, 3.204077602251543},
       {1.1932426932522988, 0.5745242597140694, 3.4250484713723397, 3.159883428427384}},
      {Inv, {B::Zero}, F64, s5, d4,
       {0.4419417382415921, 1.9887378220871645, 0.5966213466261494, 2.82842712474619, 3.557630992844817},
       {1.1490485194281397, 0.5745242597140694, 3.4250484713723397, 3.181980515339464}},
      {Inv, {B::Antireflect}, F64, s5, d4,
       {0.618718433538229, 1.9887378220871645, 0.5966213466261494, 2.9610096462186677, 4.485708643152161},
       {1.3258252147247767, 0.5745242597140694, 3.4250484713723397, 3.3145630368119416}},
      {Inv, ALL_MODES, F64, s5, d4, {ANY, 1.9887378220871645, 0.5966213466261494, ANY, ANY},
       inv_d_common},
      {Inv, {B::Zero}, F64, {-0.0}, {0.0}, {-0.0}, {0.0}},
      {Inv, {B::Periodic}, F64, {-0.0}, {0.0}, {0.0}, {0.0}},
      // impulses in a long periodic lane: the synthesis filters
      {Inv, {B::Periodic}, F64, {0, 0, 0, 1, 0, 0, 0, 0}, Lane(8, 0.0),
       {0, 0, 0, Kd, 0, 0, 0, 0}, {0, 0, 0, Kd, 0, 0, 0, 0}},
      {Inv, {B::Periodic}, F64, Lane(8, 0.0), {0, 0, 0, 1, 0, 0, 0, 0},
       {0, 0, -0.08838834764831845, -0.7071067811865476, 0.08838834764831845, 0, 0, 0},
       {0, 0, -0.08838834764831845, 0.7071067811865476, 0.08838834764831845, 0, 0, 0}},
      {Inv, {B::Zero}, F64, {1, 1, 1, u, 1, 1}, {1, 1, 6 * u, 0, 0, 1},
       {ANY, ANY, ANY, 5e-324, ANY, ANY}, {ANY, ANY, ANY, 5e-324, ANY, ANY}, Paths::Vector},
      {Inv, {B::Zero}, F64, {1, 1, 1, u, 1, 1}, {1, 1, 6 * u, 0, 0, 1},
       {ANY, ANY, ANY, 1e-323, ANY, ANY}, {ANY, ANY, ANY, 1e-323, ANY, ANY}, Paths::Scalar},
      {Inv, {B::Zero}, F64, {1, 1, u, 1, 1, 1}, {1, 6 * u, 0, 0, 1, 1},
       {ANY, ANY, 1e-323, ANY, ANY, ANY}, {ANY, ANY, 1e-323, ANY, ANY, ANY}},
      {Inv, {B::Zero}, F64, {1, 1, 1, 1, u, 1}, {1, 1, 1, 6 * u, 0, 0},
       {ANY, ANY, ANY, ANY, 5e-324, ANY}, {ANY, ANY, ANY, ANY, 5e-324, ANY}},
      // adjoints
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjF, {B::Zero}, F64, {1}, {1}, {2.220446049250313e-16}, {1.414213562373095}},
      {AdjF, all_but({B::Zero}), F64, {1}, {1}, {0.0}, {1.4142135623730951}},
      {AdjI, ALL_MODES, F64, {1}, {1}, {1.414213562373095}, {0.0}},
      {AdjF, {B::Symmetric}, F64, s5, d4,
       {0.6187184335382291, 2.2980970388562794, 0.44194173824159266, -1.0606601717798219, 7.0710678118654755},
       {0.7954951288348661, 0.5303300858899108, 3.800698948877693, 6.717514421272202}},
      {AdjF, {B::Periodic}, F64, s5, d4,
       {-3.358757210636101, 1.8561553006146871, 0.8838834764831849, 2.9168154723945086, 7.0710678118654755},
       {4.772970773009196, 0.972271824131503, 3.3587572106361008, 2.740038777097872}},
      {AdjF, {B::Zero}, F64, s5, d4,
       {0.5303300858899106, 2.2980970388562794, 0.8838834764831849, 2.8284271247461903, 7.0710678118654755},
       {0.8838834764831845, 0.5303300858899108, 3.3587572106361008, 2.8284271247461903}},
      {AdjI, {B::Symmetric}, F64, s5, d4, adj_s,
       {-0.13258252147247768, -1.8119611267905282, -0.8617863895711049, -6.562834812887645}},
      {AdjI, ALL_MODES, F64, s5, d4, adj_s, {ANY, ANY, ANY, ANY}},
  };
  // In the five-sample AdjF rows the last s is 5 Ks = 7.0711 whatever the mode, because no detail
  // was predicted from s[4].
  check_worked(W, cases);
}

// With no detail there is nothing to lift, so the result is just the scale factor Kd in single
// precision.
TEST(LiftingBior13, WorkedValuesF32) {
  check_worked(W, {
      {Inv, ALL_MODES, F32, {1.0f}, {}, {0.70710677f}, {}},
  });
}

}  // namespace
