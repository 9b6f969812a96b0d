// Daubechies4 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;

// This index ties both tables in the file to one wavelet. Each row reads: operation, modes, sample
// type, input s and d, expected s and d, then optionally a path and a tolerance.
constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies4>;

// Kd is the reciprocal of Ks, 2.6131 * 0.38268 = 1. A lane of one sample has no d, so it shows the
// bare factor: forward and its adjoint take 3 to 3 * Ks, inverse and its adjoint take it to 3 *
// Kd.
constexpr double Ks = 2.613118369777005, Kd = 0.3826845395011083;
const double r2 = std::sqrt(2.0);

// The orthonormal Daubechies4 filters that the forward operation equals
// under Periodic on an even lane.
constexpr double h[8] = {0.2303778133088965,  0.7148465705529157,   0.6308807679298589,
                         -0.027983769416859854, -0.18703481171909309, 0.030841381835560764,
                         0.0328830116668852,  -0.010597401785069032};

// Forward of the unit sample at lane position p of an even periodic lane of
// 2n samples: s[k] = h[p - 2k], d[k] = g[p - 2k + 6] with g[t] = (-1)^(t+1) h[7-t].
WorkedCase periodic_impulse(int n, int p) {
  double g[8];
  // Reverses h and negates the even taps: g[0] = -h[7] = 0.0105974 and g[1] = h[6] = 0.0328830.
  for (int t = 0; t < 8; ++t) g[t] = (t % 2 == 0 ? -1 : 1) * h[7 - t];
  // The qualified name is needed because the two-argument function here hides the helper. The 6 is
  // the shift in d[k]: for p = 8, d[4] reads g[6] = -h[1] and d[7] reads g[0].
  return vorl::testing::periodic_impulse(n, p, h, g, 6, {.abs = 1e-15});
}

TEST(LiftingDaubechies4, WorkedValuesF64) {
  // Two halves of a ten-sample lane. The Symmetric and Periodic results agree in s[0], s[1], d[3]
  // and d[4], whose taps stay inside the lane; the other elements depend on how the lane is
  // extended.
  const Lane s5 = {1, 2, 3, 4, 5}, d5 = {0.5, -1, 2, 0.25, 1.5};
  // The adjoint rows are transposes. Under Zero, inverse sends (1, 0) to (0.38268, 1.18744) and
  // (0, 1) to (-0.76291, 0.24587), so its adjoint sends (1, 0) to (0.38268, -0.76291). Impulses 0
  // and 11 of the twelve-sample lane wrap around its ends.
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, {B::Periodic}, F64, {3}, {5}, {8 / r2}, {2 / r2}, Paths::Both, {.abs = 1e-14}},
      {Fwd, {B::Symmetric}, F64, s5, d5,
       {1.5070074285970474, 0.990673875260074, 3.946931164498274, 3.1303000034885824, 4.922694130313539},
       {0.4683471894860002, -1.6428743241964843, -2.327047518904795, -1.3036880291076587,
        -3.437292840192947}},
      {Fwd, {B::Periodic}, F64, s5, d5,
       {1.5070074285970474, 0.990673875260074, 3.776026035329966, 4.117400385715344, 2.513591031752054},
       {0.414016333497581, -1.700795567732385, -2.2807445754065285, -1.3036880291076587, -3.437292840192947}},
      periodic_impulse(8, 8), periodic_impulse(8, 9), periodic_impulse(6, 0), periodic_impulse(6, 11),
      // inverse
      {Inv, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {Inv, SAME_ON_ONE, F64, {3}, {5}, {-2 / r2}, {8 / r2}, Paths::Both, {.abs = 1e-14}},
      {Inv, {B::Zero}, F64, {1}, {0}, {0.3826845395011083}, {1.1874439067584681}},
      {Inv, {B::Zero}, F64, {0}, {1}, {-0.76291}, {0.24587}, Paths::Both, {.abs = 1e-5}},
      {Inv, {B::Antisymmetric}, F64, {1}, {0}, {-0.62042}, {0.78427}, Paths::Both, {.abs = 1e-5}},
      {Inv, {B::Antisymmetric}, F64, {0}, {1}, {-0.78427}, {-0.62042}, Paths::Both, {.abs = 1e-5}},
      // adjoints
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjF, SAME_ON_ONE, F64, {3}, {5}, {-2 / r2}, {8 / r2}, Paths::Both, {.abs = 1e-14}},
      {AdjI, SAME_ON_ONE, F64, {3}, {5}, {8 / r2}, {2 / r2}, Paths::Both, {.abs = 1e-14}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {0.245867}, {0.762908}, Paths::Both, {.abs = 1e-6}},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-1.187444}, {0.382685}, Paths::Both, {.abs = 1e-6}},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0}, {-0.62042}, {0.78427}, Paths::Both, {.abs = 1e-5}},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1}, {-0.78427}, {-0.62042}, Paths::Both, {.abs = 1e-5}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.3826845395011083}, {-0.76291}, Paths::Both, {.abs = 1e-5}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {1.18744}, {0.24587}, Paths::Both, {.abs = 1e-5}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0}, {-0.62042}, {-0.78427}, Paths::Both, {.abs = 1e-5}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1}, {0.78427}, {-0.62042}, Paths::Both, {.abs = 1e-5}},
  };
  check_worked(W, cases);
}

TEST(LiftingDaubechies4, WorkedValuesF32) {
  // The float pair is its own reciprocal pair too.
  check_worked(W, {
      {Fwd, ALL_MODES, F32, {1.0f}, {}, {2.6131184f}, {}},
      {Inv, ALL_MODES, F32, {1.0f}, {}, {0.38268453f}, {}},
  });
}

}  // namespace
