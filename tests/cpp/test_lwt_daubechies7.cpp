// Daubechies7 lifting: worked values of the four operations.  Its last step
// reads s at offset +6, so the transform is not orthogonal: its adjoints are
// not its inverse and forward, even under Periodic.
#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <vector>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;

constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies7>;


// The approximation filter (to ten decimals) that forward applies under
// Periodic on an even lane.
constexpr double h[14] = {0.0778520541,  0.3965393195,  0.7291320908,  0.4697822874, -0.1439060039,
                          -0.2240361850, 0.0713092193,  0.0806126092,  -0.0380299369, -0.0165745416,
                          0.0125509986,  0.0004295780, -0.0018016407, 0.0003537138};

// Forward of the unit sample at lane position p of a periodic lane of 2n
// samples: s[i] = h[p - 2i].
WorkedCase periodic_impulse(int n, int p) { return vorl::testing::periodic_impulse(n, p, h, {}, 0, {.abs = 1e-9}); }

// A ramp x[k] = k under Smooth or Antireflect: every detail is the first
// moment of the detail filter, which depends on the last offset being +6.
WorkedCase ramp(int ns, int nd) {
  const auto [s, d] = halves(ns + nd, [](double q) { return q; });
  return {Fwd, {B::Smooth, B::Antireflect}, F64, s, d, Want(ns, ANY), Lane(nd, -0.1542084485),
          Paths::Both, {.abs = 1e-10}};
}

TEST(LiftingDaubechies7, WorkedValuesF64) {
  Lane e0(8, 0.0), z8(8, 0.0);
  e0[0] = 1;
  Want adj_s(8, ANY), adj_d(8, ANY), fwd_s(8, ANY), fwd_d(8, ANY);
  adj_s[0] = 0.078872, adj_d[5] = -0.000430, fwd_s[0] = 0.077852, fwd_d[5] = 0.002826;
  Want adj_sym_s(8, ANY);
  adj_sym_s[0] = 1.708796;
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {2}, {}, {0.5980214151705948}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865477}, {-0.7071067811865477}},
      {Fwd, {B::Zero}, F64, {1}, {0}, {0.2990107075852974}, {-0.6322251587531024}},
      {Fwd, {B::Zero}, F64, {0}, {1}, {1.523010585876264}, {0.12412395148470112}},
      {Fwd, {B::Antisymmetric}, F64, {1}, {0}, {-0.918877836151783}, {0.39454216787184765}},
      periodic_impulse(16, 0), periodic_impulse(16, 13), periodic_impulse(16, 30),
      ramp(16, 16), ramp(17, 16),
      {Fwd, {B::Periodic}, F64, e0, z8, fwd_s, fwd_d, Paths::Both, {.abs = 1e-6}},
      // inverse
      {Inv, ALL_MODES, F64, {2}, {}, {6.6887236786644815}, {}},
      {Inv, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865479}, {0.7071067811865475}},
      {Inv, {B::Zero}, F64, {1}, {0}, {0.12412395148470123}, {0.6322251587531024}},
      {Inv, {B::Zero}, F64, {0.2990107075852974}, {-0.6322251587531024}, {1.0}, {0.0}},
      {Inv, {B::Antisymmetric}, F64, {1}, {0}, {-0.9188778361517826}, {-0.39454216787184754}},
      // adjoint forward: the one interior element, d[0] of the last transposed
      // step, is a vector leftover
      {AdjF, ALL_MODES, F64, {2}, {}, {0.5980214151705948}, {}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {0.2990107075852974}, {1.523010585876264}},
      {AdjF, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {0.7071067811865475}, Paths::Vector},
      {AdjF, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {0.7071067811865477}, Paths::Scalar},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9188778361517831}, {-0.39454216787184837}, Paths::Vector},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9188778361517831}, {-0.3945421678718484}, Paths::Scalar},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-0.6322251587531024}, {0.12412395148470123}, Paths::Vector},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-0.6322251587531024}, {0.12412395148470128}, Paths::Scalar},
      {AdjF, SAME_ON_ONE, F64, {0}, {1}, {-0.7071067811865475}, {0.7071067811865479}, Paths::Vector},
      {AdjF, SAME_ON_ONE, F64, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}, Paths::Scalar},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1},
       {0.39454216787184754}, {-0.9188778361517826}, Paths::Vector},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1},
       {0.39454216787184754}, {-0.9188778361517829}, Paths::Scalar},
      // adjoint inverse
      {AdjI, ALL_MODES, F64, {2}, {}, {6.6887236786644815}, {}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.12412395148470112}, {-1.523010585876264}},
      {AdjI, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865474}, {-0.7071067811865477}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9188778361517823}, {0.39454216787184815}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {0.6322251587531024}, {0.2990107075852974}},
      {AdjI, SAME_ON_ONE, F64, {0}, {1}, {0.7071067811865477}, {0.7071067811865477}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1},
       {-0.39454216787184765}, {-0.918877836151783}},
      {AdjI, {B::Periodic}, F64, e0, z8, adj_s, adj_d, Paths::Both, {.abs = 1e-6}},
      {AdjI, {B::Symmetric}, F64, e0, z8, adj_sym_s, Want(8, ANY), Paths::Both, {.abs = 1e-6}},
  };
  check_worked(W, cases);
}

TEST(LiftingDaubechies7, WorkedValuesF32) {
  check_worked(W, {
      {AdjF, ALL_MODES, F32, {2}, {}, {0.5980214f}, {}},
      {AdjI, ALL_MODES, F32, {2}, {}, {6.6887236f}, {}},
  });
}

TEST(LiftingDaubechies7, WorkedValuesC128) {
  const std::complex<double> one{1, 0}, i{0, 1};
  check_worked(W, {
      {Fwd, ALL_MODES, C128, {{2, 4}}, {}, {{0.5980214151705948, 1.1960428303411896}}, {}},
      {Fwd, {B::Zero}, C128, {one}, {i},
       {{0.2990107075852974, 1.523010585876264}}, {{-0.6322251587531024, 0.12412395148470112}}},
      {Fwd, {B::Periodic}, C128, {one}, {i},
       {{0.7071067811865477, 0.7071067811865477}}, {{-0.7071067811865477, 0.7071067811865474}}},
      {Inv, ALL_MODES, C128, {{2, 4}}, {}, {{6.6887236786644815, 13.377447357328963}}, {}},
      {Inv, {B::Zero}, C128, {one}, {i},
       {{0.12412395148470123, -1.523010585876264}}, {{0.6322251587531024, 0.2990107075852974}}},
      {Inv, SAME_ON_ONE, C128, {one}, {i},
       {{0.7071067811865479, -0.7071067811865475}}, {{0.7071067811865475, 0.7071067811865475}}},
      {Inv, {B::Antisymmetric}, C128, {one}, {i},
       {{-0.9188778361517826, 0.39454216787184837}}, {{-0.39454216787184754, -0.9188778361517831}}},
      // d's taps reflect several times at both ends of s
      {Inv, {B::Antireflect}, C128, {{1, 2}, {-0.5, 0.25}}, {{0.75, -1}},
       {{0.7480283788424842, 2.787780641029797}, {-4.268514380155876, -3.0648525778016236}},
       {{1.6210995126779588, 1.1547132010549659}}},
      // under Zero no tap reaches the last s of an odd lane: it is only scaled
      {Inv, {B::Zero}, C128, {{1, 1}, {2, 0}, {-0.0, 1.5}}, {{1, 2}, {0.5, 0.5}},
       {{ANY, ANY}, {ANY, ANY}, {-0.0, 5.016542758998361}}, {{ANY, ANY}, {ANY, ANY}}},
  });
}

TEST(LiftingDaubechies7, WorkedValuesC64) {
  const std::complex<double> one{1, 0}, i{0, 1};
  check_worked(W, {
      {Fwd, {B::Zero}, C64, {one}, {i},
       {{0.2990107f, 1.5230106f}}, {{-0.63222516f, 0.12412392f}}},
      {Fwd, {B::Periodic}, C64, {one}, {i},
       {{0.70710677f, 0.7071069f}}, {{-0.7071067f, 0.70710665f}}},
      {Inv, ALL_MODES, C64, {{2, 4}}, {}, {{6.6887236f, 13.377447f}}, {}},
      {Inv, {B::Zero}, C64, {one}, {i},
       {{0.12412381f, -1.5230106f}}, {{0.63222516f, 0.2990107f}}},
      {Inv, SAME_ON_ONE, C64, {one}, {i},
       {{0.7071066f, -0.7071068f}}, {{0.70710677f, 0.7071068f}}},
      {Inv, {B::Antisymmetric}, C64, {one}, {i},
       {{-0.9188776f, 0.39454222f}}, {{-0.39454225f, -0.91887784f}}},
      {Inv, {B::Antireflect}, C64, {{1, 2}, {-0.5, 0.25}}, {{0.75, -1}},
       {{0.74802685f, 2.7877803f}, {-4.2685156f, -3.0648534f}}, {{1.6210997f, 1.1547134f}}},
      {Inv, {B::Zero}, C64, {{1, 1}, {2, 0}, {-0.0f, 1.5f}}, {{1, 2}, {0.5, 0.5}},
       {{ANY, ANY}, {ANY, ANY}, {-0.0f, 5.0165424f}}, {{ANY, ANY}, {ANY, ANY}}},
  });
}

}  // namespace
