// CDF9_7 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

// Checks the CDF 9/7 lifting steps against expected halves for the forward, the inverse and both
// adjoints. A table row gives the operation, the boundary modes, the element type and the input s
// and d, then the s and d that must come back, and check_worked runs the rows for the wavelet
// index W. Impulses expose the filters, constants and ramps the vanishing details, and one-element
// halves the boundary handling. A second, shorter test pins the float scale factors.
constexpr std::size_t W = wavelet_v<vorl::bior::CDF9_7>;

// The two are reciprocal up to rounding. A lane of one sample is only scaled, so 3 leaves the
// forward adjoint as 3 * Ks = 3.4488 and the inverse adjoint as 3 * Kd = 2.6096.
constexpr double Ks = 1.1496043988602411, Kd = 0.8698644516247813;
const double r2 = std::sqrt(2.0);

// Impulse responses of the 9/7 pair (nonzero taps of the analysis lowpass
// and, sign reversed, of the analysis highpass).
constexpr double h0 = 0.8526986790094034, h1 = 0.37740285561265374, h2 = -0.1106244044184234,
                 h3 = -0.02384946501938, h4 = 0.03782845550699546;
// The digit is the distance from the centre tap. h0 + 2(h1 + h2 + h3 + h4) is sqrt(2) and g0 +
// 2(g1 + g2 + g3) is 0, hence 3 * r2 and 0 for constant lanes.
constexpr double g0 = 0.7884856164056644, g1 = -0.4180922732222122, g2 = -0.04068941760955844,
                 g3 = 0.06453888262893843;

TEST(LiftingCdf97, WorkedValuesF64) {
  const Lane s5 = {1, 2, 3, 4, 5}, d4 = {0.5, -1, 2, 0.25};
  // Starting at index 4 of 8, the widest response covers indices 2 to 6, so no tap wraps.
  const Lane e8 = {0, 0, 0, 0, 1, 0, 0, 0}, z8(8, 0.0);
  // Sample q has value q, so s[i] enters as 2i and leaves as sqrt(2) * 2i: 0, 2.828, 5.657 for ns
  // = 3. Smooth and Antireflect continue the line past both ends, which keeps d at zero there too.
  auto ramp = [](int ns, int nd) {
    const auto [s, d] = halves(ns + nd, [](double q) { return q; });
    Lane ws(ns);
    for (int i = 0; i < ns; ++i) ws[i] = 2 * std::sqrt(2.0) * i;
    return WorkedCase{Fwd, {B::Smooth, B::Antireflect}, F64, s, d, ws, Lane(nd, 0.0), Paths::Both, {.abs = 1e-13}};
  };
  // One-element halves can be checked as 2 x 2 matrices. The AdjI rows under Zero give the rows of
  // the inverse, (0.8292, -0.4251) and (0.5472, 0.9255), so s = d = 1 must invert to 0.4041 and
  // 1.4727. Under Antisymmetric the outside neighbour is the negated element, the two taps of a
  // step cancel and only the scales remain.
  const std::vector<WorkedCase> cases = {
      // forward: an impulse in an even periodic lane gives the analysis filters
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, {B::Periodic}, F64, e8, z8, {0, 0, h4, h2, h0, h2, h4, 0},
       {0, 0, g3, g1, g1, g3, 0, 0}, Paths::Both, {.abs = 1e-15}},
      {Fwd, {B::Periodic}, F64, z8, e8, {0, 0, 0, h3, h1, h1, h3, 0},
       {0, 0, 0, g2, g0, g2, 0, 0}, Paths::Both, {.abs = 1e-15}},
      {Fwd, SAME_ON_ONE, F64, Lane(5, 3.0), Lane(5, 3.0), Lane(5, 3 * r2), Lane(5, 0.0), Paths::Both, {.abs = 1e-14}},
      {Fwd, SAME_ON_ONE, F64, Lane(6, 3.0), Lane(5, 3.0), Lane(6, 3 * r2), Lane(5, 0.0), Paths::Both, {.abs = 1e-14}},
      ramp(5, 5), ramp(6, 5), ramp(3, 2),
      // inverse
      {Inv, ALL_MODES, F64, {1}, {}, {0.8698644516247813}, {}},
      {Inv, {B::Zero}, F64, {1}, {1}, {0.40407324836380915}, {1.4726646664009206}},
      {Inv, SAME_ON_ONE, F64, {1}, {1}, {5.551115123125783e-17}, {1.414213562373095}},
      {Inv, {B::Antisymmetric}, F64, {1}, {1}, {0.8698644516247812}, {1.1496043988602413}},
      {Inv, {B::Symmetric}, F64, s5, d4,
       {0.20062616031601693, 1.6625386527278723, 1.7618045867115237, 1.9613836008531842, 3.523609173423048},
       {1.4510724037428537, 0.6668786045411537, 4.291610737115787, 3.3131564959152358}},
      // impulses in a long periodic lane: the synthesis filters
      {Inv, {B::Periodic}, F64, e8, z8,
       {0, 0, 0, -0.04068941760955844, 0.7884856164056644, -0.04068941760955844, 0, 0},
       {0, 0, -0.06453888262893845, 0.4180922732222122, 0.41809227322221226, -0.06453888262893845, 0, 0}},
      {Inv, {B::Periodic}, F64, z8, e8,
       {0, 0, 0, 0.02384946501938, -0.37740285561265374, -0.37740285561265374, 0.02384946501938, 0},
       {0, 0, 0.03782845550699546, -0.11062440441842339, 0.8526986790094032, -0.11062440441842342,
        0.03782845550699546, 0}},
      // adjoints, (1, 1): known to ten digits, or as rotations to rounding
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {0.9254946279}, {0.4251017857}, Paths::Both, {.abs = 1e-10}},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-0.5471700385}, {0.8291750340}, Paths::Both, {.abs = 1e-10}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.8291750340}, {-0.4251017857}, Paths::Both, {.abs = 1e-10}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {0.5471700385}, {0.9254946279}, Paths::Both, {.abs = 1e-10}},
      {AdjF, SAME_ON_ONE, F64, {3}, {5}, {-2 / r2}, {8 / r2}, Paths::Both, {.abs = 1e-14}},
      {AdjI, SAME_ON_ONE, F64, {3}, {5}, {8 / r2}, {2 / r2}, Paths::Both, {.abs = 1e-14}},
      {AdjF, {B::Antisymmetric}, F64, {3}, {5}, {3 * Ks}, {5 * Kd}, Paths::Both, {.abs = 1e-14}},
      {AdjI, {B::Antisymmetric}, F64, {3}, {5}, {3 * Kd}, {5 * Ks}, Paths::Both, {.abs = 1e-14}},
  };
  check_worked(W, cases);
}

TEST(LiftingCdf97, WorkedValuesF32) {
  // The float pair are the roundings of the double pair, not reciprocals
  // formed in float (1/1.1496044f would be 0.8698644042f).
  check_worked(W, {
      {Fwd, ALL_MODES, F32, {1.0f}, {}, {1.1496044397354126f}, {}},
      {Inv, ALL_MODES, F32, {1.0f}, {}, {0.8698644638061523f}, {}},
  });
}

}  // namespace
