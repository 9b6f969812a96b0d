// Bior4_4 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior4_4;
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

const WorkedCase kWorked[] = {
    {Fwd, ALL_MODES, F64, {1}, {}, {2.8284271247461903}, {}},
    {Fwd, ALL_MODES, F32, {1}, {}, {2.8284270763397217}, {}},
    {Fwd, ALL_MODES, C128, {c(1.5, -2)}, {}, {c(4.242640687119286, -5.656854249492381)}, {}},
    {Fwd, {Zero}, C128, {c(1, 0)}, {c(0, 2)}, {c(2.1876116042958818, 0.1878252387526767)},
     {c(-0.35355339059327373, 0.8838834764831843)}},
    {Fwd, {Zero}, C64, {c(1, 0)}, {c(0, 2)}, {c(2.1876115798950195, 0.18782523274421692)},
     {c(-0.3535533845424652, 0.8838834762573242)}},
    {Inv, ALL_MODES, F64, {1}, {}, {0.35355339059327373}, {}},
    {Inv, ALL_MODES, F32, {1}, {}, {0.35355338}, {}},
    {Inv, ALL_MODES, C128, {c(0.3, -0.7)}, {}, {c(0.10606601717798211, -0.2474873734152916)}, {}},
    // These halves unscale exactly to s = [1/4], d = [-2].
    {Inv, all_but({Zero, Antisymmetric}), F64, {0.7071067811865476}, {-0.7071067811865475}, {1}, {0}},
    // Undoing the forward example above; in complex64 the scale pair's
    // product is not 1, which shows in the real part of d.
    {Inv, {Zero}, C128, {c(2.1876116042958818, 0.1878252387526767)}, {c(-0.35355339059327373, 0.8838834764831843)},
     {c(1, 0)}, {c(0, 2)}},
    {Inv, {Zero}, C64, {c(2.1876115798950195, 0.18782523274421692)}, {c(-0.3535533845424652, 0.8838834762573242)},
     {c(1, 0)}, {c(5.960464477539063e-08, 2)}},
    {Inv, all_but({Zero, Antisymmetric}), C128, {c(0.7071067811865476, 0.7071067811865476)},
     {c(-0.7071067811865475, -0.7071067811865475)}, {c(1, 1)}, {c(0, 0)}},
    {Inv, {Zero}, C128, {c(0.7071067811865476, 0.7071067811865476)}, {c(-0.7071067811865475, -0.7071067811865475)},
     {c(97.0 / 256, 97.0 / 256)}, {c(-83.0 / 64, -83.0 / 64)}},
    {Inv, {Antisymmetric}, C128, {c(0.7071067811865476, 0.7071067811865476)},
     {c(-0.7071067811865475, -0.7071067811865475)}, {c(0.25, 0.25)}, {c(-2, -2)}},
};

TEST(LwtBior4_4, WorkedValues) { check_worked<W>(kWorked); }

// Every step is exact on these halves, so each result is the exact value
// below times the scale factor, rounded once.
const NearCase kNear[] = {
    {Fwd, {Zero}, {1}, {0}, {99.0 / 128}, {-1}, true},
    {Fwd, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect}, {1}, {0}, {1.0 / 4}, {-2}, true},
    {Fwd, {Antisymmetric}, {1}, {0}, {1}, {0}, true},
    {Fwd, {Zero}, {1, 0}, {0}, {99.0 / 128, -29.0 / 128}, {-1}, true},
    {Fwd, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect}, {1, 0}, {0}, {5.0 / 8, -3.0 / 8}, {-1}, true},
    {Fwd, {Antisymmetric}, {1, 0}, {0}, {1, 0}, {-1}, true},
    {Fwd, {Zero}, {1, 0}, {0, 0}, {99.0 / 128, -29.0 / 128}, {-1, 0}, true},
    {Fwd, {Periodic, Reflect}, {1, 0}, {0, 0}, {5.0 / 8, -3.0 / 8}, {-1, -1}, true},
    {Fwd, {Constant}, {1, 0}, {0, 0}, {75.0 / 128, -3.0 / 16}, {-1, 0}, true},
    {Fwd, {Symmetric}, {1, 0}, {0, 0}, {35.0 / 64, -3.0 / 16}, {-1, 0}, true},
    {Fwd, {Antisymmetric}, {1, 0}, {0, 0}, {1, -17.0 / 64}, {-1, 0}, true},
    {Fwd, {Smooth, Antireflect}, {1, 0}, {0, 0}, {1.0 / 4, 0}, {-1, 1}, true},
    {Fwd, {Zero}, {0, 0, 0}, {1, 0}, {41.0 / 512, 75.0 / 512, -1.0 / 512}, {3.0 / 2, 1.0 / 4}, true},
    {Fwd, {Periodic, Reflect}, {0, 0, 0}, {1, 0}, {1.0 / 8, 1.0 / 8, 1.0 / 8}, {3.0 / 2, 1.0 / 2}, true},
    {Fwd, {Constant}, {0, 0, 0}, {1, 0}, {55.0 / 256, 1.0 / 8, 9.0 / 256}, {7.0 / 4, 1.0 / 4}, true},
    {Fwd, {Symmetric}, {0, 0, 0}, {1, 0}, {35.0 / 128, 1.0 / 8, -3.0 / 128}, {7.0 / 4, 1.0 / 4}, true},
    {Fwd, {Antisymmetric}, {0, 0, 0}, {1, 0}, {0, 19.0 / 128, 0}, {5.0 / 4, 1.0 / 4}, true},
    {Fwd, {Smooth, Antireflect}, {0, 0, 0}, {1, 0}, {3.0 / 8, 1.0 / 8, -1.0 / 8}, {2, 0}, true},
    {Fwd, {Zero}, {0, 0}, {1, 0}, {41.0 / 512, 75.0 / 512}, {3.0 / 2, 1.0 / 4}, true},
    {Fwd, {Periodic, Reflect}, {0, 0}, {1, 0}, {1.0 / 8, 1.0 / 8}, {3.0 / 2, 1.0 / 2}, true},
    {Fwd, {Constant}, {0, 0}, {1, 0}, {105.0 / 512, 11.0 / 64}, {7.0 / 4, 1.0 / 2}, true},
    {Fwd, {Symmetric}, {0, 0}, {1, 0}, {65.0 / 256, 11.0 / 64}, {7.0 / 4, 1.0 / 2}, true},
    {Fwd, {Antisymmetric}, {0, 0}, {1, 0}, {0, 21.0 / 256}, {5.0 / 4, 0}, true},
    {Fwd, {Smooth, Antireflect}, {0, 0}, {1, 0}, {3.0 / 8, 1.0 / 8}, {2, 0}, true},
    {AdjI, {Zero}, {0, 0}, {1}, {1, 1}, {70.0 / 128}},
};

TEST(LwtBior4_4, UnitResponsesOnShortHalves) { check_near<W>(kNear); }

const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/4*S0 - 2*D0", "1/4*S0 + 2*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"2*S0 + 2*D0", "-1/4*S0 + 1/4*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"S0", "D0"}},
};

TEST(LwtBior4_4, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

// Constant lanes at a power of two give a zero detail and s = c/2 * Ks;
// ramps under the linear extensions give a zero detail and s[i] = i * Ks.
template <class T> void check_flat_and_ramp() {
  constexpr auto k = vorl::lwt::LiftingDefinition<W>::scale;
  const T ks = static_cast<T>(k.ks);
  for (SimdLevel level : lifting_paths()) {
    for (std::size_t n = 2; n <= 40; ++n) {
      SCOPED_TRACE("n = " + std::to_string(n));
      std::vector<T> flat(n, T(1)), ramp(n);
      for (std::size_t q = 0; q < n; ++q) ramp[q] = static_cast<T>(q);
      for (B bc : {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect}) {
        auto [s, d] = on_lane<W>(Fwd, level, flat, bc);
        for (T v : s) EXPECT_EQ(v, T(0.5) * ks);
        for (T v : d) EXPECT_EQ(v, T(0));
      }
      if (n < 4) continue;
      for (B bc : {Smooth, Antireflect}) {
        auto [s, d] = on_lane<W>(Fwd, level, ramp, bc);
        for (std::size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i], static_cast<T>(i) * ks);
        for (T v : d) EXPECT_EQ(v, T(0));
      }
    }
  }
}

TEST(LwtBior4_4, ConstantAndRampLanes) {
  check_flat_and_ramp<float>();
  check_flat_and_ramp<double>();
}

}  // namespace
