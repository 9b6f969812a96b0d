// Daubechies7 lifting: worked values of the four operations.  Its last step
// reads s at offset +6, so the transform is not orthogonal: its adjoints are
// not its inverse and forward, even under Periodic.
#include <gtest/gtest.h>

#include "lifting_properties.hpp"
#include "lifting_worked.hpp"

namespace vorl::test {
namespace {

using W = vorl::daubechies::Daubechies7;
using C = c128;
using FC = c64;

constexpr double X = kAny;

// The approximation filter (to ten decimals) that forward applies under
// Periodic on an even lane.
constexpr double h[14] = {0.0778520541,  0.3965393195,  0.7291320908,  0.4697822874, -0.1439060039,
                          -0.2240361850, 0.0713092193,  0.0806126092,  -0.0380299369, -0.0165745416,
                          0.0125509986,  0.0004295780, -0.0018016407, 0.0003537138};

// Forward of the unit sample at lane position p of a periodic lane of 2n
// samples: s[i] = h[p - 2i].
WorkedCase<double> periodic_impulse(int n, int p) {
  V s(n, 0.0), d(n, 0.0), ws(n, 0.0), wd(n, X);
  (p % 2 == 0 ? s[p / 2] : d[p / 2]) = 1;
  for (int i = 0; i < n; ++i) {
    const int t = ((p - 2 * i) % (2 * n) + 2 * n) % (2 * n);
    if (t < 14) ws[i] = h[t];
  }
  return {Op::Forward, {B::Periodic}, Paths::Both, s, d, ws, wd, 1e-9};
}

// A ramp x[k] = k under Smooth or Antireflect: every detail is the first
// moment of the detail filter, which depends on the last offset being +6.
WorkedCase<double> ramp(int ns, int nd) {
  V s(ns), d(nd);
  for (int i = 0; i < ns; ++i) s[i] = 2 * i;
  for (int i = 0; i < nd; ++i) d[i] = 2 * i + 1;
  return {Op::Forward, {B::Smooth, B::Antireflect}, Paths::Both, s, d, V(ns, X), V(nd, -0.1542084485), 1e-10};
}

TEST(LiftingDaubechies7, WorkedValuesF64) {
  V e0(8, 0.0), z8(8, 0.0);
  e0[0] = 1;
  V adj_s(8, X), adj_d(8, X), fwd_s(8, X), fwd_d(8, X);
  adj_s[0] = 0.078872, adj_d[5] = -0.000430, fwd_s[0] = 0.077852, fwd_d[5] = 0.002826;
  V adj_sym_s(8, X);
  adj_sym_s[0] = 1.708796;
  std::vector<WorkedCase<double>> cases = {
      // forward
      {Op::Forward, {kAllModes}, Paths::Both, {2}, {}, {0.5980214151705948}, {}},
      {Op::Forward, {kSixModes}, Paths::Both, {1}, {0}, {0.7071067811865477}, {-0.7071067811865477}},
      {Op::Forward, {B::Zero}, Paths::Both, {1}, {0}, {0.2990107075852974}, {-0.6322251587531024}},
      {Op::Forward, {B::Zero}, Paths::Both, {0}, {1}, {1.523010585876264}, {0.12412395148470112}},
      {Op::Forward, {B::Antisymmetric}, Paths::Both, {1}, {0}, {-0.918877836151783}, {0.39454216787184765}},
      periodic_impulse(16, 0), periodic_impulse(16, 13), periodic_impulse(16, 30),
      ramp(16, 16), ramp(17, 16),
      {Op::Forward, {B::Periodic}, Paths::Both, e0, z8, fwd_s, fwd_d, 1e-6},
      // inverse
      {Op::Inverse, {kAllModes}, Paths::Both, {2}, {}, {6.6887236786644815}, {}},
      {Op::Inverse, {kSixModes}, Paths::Both, {1}, {0}, {0.7071067811865479}, {0.7071067811865475}},
      {Op::Inverse, {B::Zero}, Paths::Both, {1}, {0}, {0.12412395148470123}, {0.6322251587531024}},
      {Op::Inverse, {B::Zero}, Paths::Both, {0.2990107075852974}, {-0.6322251587531024}, {1.0}, {0.0}},
      {Op::Inverse, {B::Antisymmetric}, Paths::Both, {1}, {0}, {-0.9188778361517826}, {-0.39454216787184754}},
      // adjoint forward: the one interior element, d[0] of the last transposed
      // step, is a vector leftover
      {Op::AdjointForward, {kAllModes}, Paths::Both, {2}, {}, {0.5980214151705948}, {}},
      {Op::AdjointForward, {B::Zero}, Paths::Both, {1}, {0}, {0.2990107075852974}, {1.523010585876264}},
      {Op::AdjointForward, {kSixModes}, Paths::Vector, {1}, {0}, {0.7071067811865475}, {0.7071067811865475}},
      {Op::AdjointForward, {kSixModes}, Paths::Scalar, {1}, {0}, {0.7071067811865475}, {0.7071067811865477}},
      {Op::AdjointForward, {B::Antisymmetric}, Paths::Vector, {1}, {0},
       {-0.9188778361517831}, {-0.39454216787184837}},
      {Op::AdjointForward, {B::Antisymmetric}, Paths::Scalar, {1}, {0},
       {-0.9188778361517831}, {-0.3945421678718484}},
      {Op::AdjointForward, {B::Zero}, Paths::Vector, {0}, {1}, {-0.6322251587531024}, {0.12412395148470123}},
      {Op::AdjointForward, {B::Zero}, Paths::Scalar, {0}, {1}, {-0.6322251587531024}, {0.12412395148470128}},
      {Op::AdjointForward, {kSixModes}, Paths::Vector, {0}, {1}, {-0.7071067811865475}, {0.7071067811865479}},
      {Op::AdjointForward, {kSixModes}, Paths::Scalar, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
      {Op::AdjointForward, {B::Antisymmetric}, Paths::Vector, {0}, {1},
       {0.39454216787184754}, {-0.9188778361517826}},
      {Op::AdjointForward, {B::Antisymmetric}, Paths::Scalar, {0}, {1},
       {0.39454216787184754}, {-0.9188778361517829}},
      // adjoint inverse
      {Op::AdjointInverse, {kAllModes}, Paths::Both, {2}, {}, {6.6887236786644815}, {}},
      {Op::AdjointInverse, {B::Zero}, Paths::Both, {1}, {0}, {0.12412395148470112}, {-1.523010585876264}},
      {Op::AdjointInverse, {kSixModes}, Paths::Both, {1}, {0}, {0.7071067811865474}, {-0.7071067811865477}},
      {Op::AdjointInverse, {B::Antisymmetric}, Paths::Both, {1}, {0},
       {-0.9188778361517823}, {0.39454216787184815}},
      {Op::AdjointInverse, {B::Zero}, Paths::Both, {0}, {1}, {0.6322251587531024}, {0.2990107075852974}},
      {Op::AdjointInverse, {kSixModes}, Paths::Both, {0}, {1}, {0.7071067811865477}, {0.7071067811865477}},
      {Op::AdjointInverse, {B::Antisymmetric}, Paths::Both, {0}, {1},
       {-0.39454216787184765}, {-0.918877836151783}},
      {Op::AdjointInverse, {B::Periodic}, Paths::Both, e0, z8, adj_s, adj_d, 1e-6},
      {Op::AdjointInverse, {B::Symmetric}, Paths::Both, e0, z8, adj_sym_s, V(8, X), 1e-6},
  };
  check_worked<W>(cases);
}

TEST(LiftingDaubechies7, WorkedValuesF32) {
  check_worked<W, float>({
      {Op::AdjointForward, {kAllModes}, Paths::Both, {2}, {}, {0.5980214f}, {}},
      {Op::AdjointInverse, {kAllModes}, Paths::Both, {2}, {}, {6.6887236f}, {}},
  });
}

TEST(LiftingDaubechies7, WorkedValuesC128) {
  const C one{1, 0}, i{0, 1};
  check_worked<W, C>({
      {Op::Forward, {kAllModes}, Paths::Both, {{2, 4}}, {}, {{0.5980214151705948, 1.1960428303411896}}, {}},
      {Op::Forward, {B::Zero}, Paths::Both, {one}, {i},
       {{0.2990107075852974, 1.523010585876264}}, {{-0.6322251587531024, 0.12412395148470112}}},
      {Op::Forward, {B::Periodic}, Paths::Both, {one}, {i},
       {{0.7071067811865477, 0.7071067811865477}}, {{-0.7071067811865477, 0.7071067811865474}}},
      {Op::Inverse, {kAllModes}, Paths::Both, {{2, 4}}, {}, {{6.6887236786644815, 13.377447357328963}}, {}},
      {Op::Inverse, {B::Zero}, Paths::Both, {one}, {i},
       {{0.12412395148470123, -1.523010585876264}}, {{0.6322251587531024, 0.2990107075852974}}},
      {Op::Inverse, {kSixModes}, Paths::Both, {one}, {i},
       {{0.7071067811865479, -0.7071067811865475}}, {{0.7071067811865475, 0.7071067811865475}}},
      {Op::Inverse, {B::Antisymmetric}, Paths::Both, {one}, {i},
       {{-0.9188778361517826, 0.39454216787184837}}, {{-0.39454216787184754, -0.9188778361517831}}},
      // d's taps reflect several times at both ends of s
      {Op::Inverse, {B::Antireflect}, Paths::Both, {{1, 2}, {-0.5, 0.25}}, {{0.75, -1}},
       {{0.7480283788424842, 2.787780641029797}, {-4.268514380155876, -3.0648525778016236}},
       {{1.6210995126779588, 1.1547132010549659}}},
      // under Zero no tap reaches the last s of an odd lane: it is only scaled
      {Op::Inverse, {B::Zero}, Paths::Both, {{1, 1}, {2, 0}, {-0.0, 1.5}}, {{1, 2}, {0.5, 0.5}},
       {{X, X}, {X, X}, {-0.0, 5.016542758998361}}, {{X, X}, {X, X}}},
  });
}

TEST(LiftingDaubechies7, WorkedValuesC64) {
  const FC one{1, 0}, i{0, 1};
  check_worked<W, FC>({
      {Op::Forward, {B::Zero}, Paths::Both, {one}, {i},
       {{0.2990107f, 1.5230106f}}, {{-0.63222516f, 0.12412392f}}},
      {Op::Forward, {B::Periodic}, Paths::Both, {one}, {i},
       {{0.70710677f, 0.7071069f}}, {{-0.7071067f, 0.70710665f}}},
      {Op::Inverse, {kAllModes}, Paths::Both, {{2, 4}}, {}, {{6.6887236f, 13.377447f}}, {}},
      {Op::Inverse, {B::Zero}, Paths::Both, {one}, {i},
       {{0.12412381f, -1.5230106f}}, {{0.63222516f, 0.2990107f}}},
      {Op::Inverse, {kSixModes}, Paths::Both, {one}, {i},
       {{0.7071066f, -0.7071068f}}, {{0.70710677f, 0.7071068f}}},
      {Op::Inverse, {B::Antisymmetric}, Paths::Both, {one}, {i},
       {{-0.9188776f, 0.39454222f}}, {{-0.39454225f, -0.91887784f}}},
      {Op::Inverse, {B::Antireflect}, Paths::Both, {{1, 2}, {-0.5, 0.25}}, {{0.75, -1}},
       {{0.74802685f, 2.7877803f}, {-4.2685156f, -3.0648534f}}, {{1.6210997f, 1.1547134f}}},
      {Op::Inverse, {B::Zero}, Paths::Both, {{1, 1}, {2, 0}, {-0.0f, 1.5f}}, {{1, 2}, {0.5, 0.5}},
       {{X, X}, {X, X}, {-0.0f, 5.0165424f}}, {{X, X}, {X, X}}},
  });
}

TEST(LiftingDaubechies7, IncompatibleLengthsStopAtTheDefinition) { expect_length_failures<W>(); }

TEST(LiftingDaubechies7, MatchesTheModel) { vorl::testing::expect_matches_model<W>(); }

TEST(LiftingDaubechies7, Properties) {
  vorl::testing::expect_lifting_properties<W>(vorl::testing::Orthogonal::No);
}

}  // namespace
}  // namespace vorl::test
