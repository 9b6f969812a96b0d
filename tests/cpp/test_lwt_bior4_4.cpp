// Bior4_4 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
// The wavelet is chosen by a std::size_t value, so the checks below take it as an ordinary first
// argument.
constexpr std::size_t W = wavelet_v<vorl::bior::Bior4_4>;

// A lone s sample with an empty d is only scaled, which is why those rows hold in all modes.
// Complex parts do not mix: the forward result of 1 and 2i under Zero has the real parts 99/128
// and -1 of the first kNear row, times the scale factors. The Zero inverse of s = 1/4, d = -2
// gives 5/4 * 1/4 + 17/512 * 2 = 97/256 for s and 1/4 - 99/128 * 2 = -83/64 for d.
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

TEST(LwtBior4_4, WorkedValues) { check_worked(W, kWorked); }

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

// Each row feeds in a single 1, so its result is one column of the transform. One sample per half
// cannot tell six of the modes apart; two per half can, except Periodic from Reflect and Smooth
// from Antireflect. The last row holds the weights 1, 1 and 70/128 with which the Zero inverse
// forms d: on the forward result of {1, 0}, {0} they give 99/128 - 29/128 - 70/128 = 0, the d it
// started from.
TEST(LwtBior4_4, UnitResponsesOnShortHalves) { check_near(W, kNear); }

// The AdjF forms are the forward weights transposed: kNear sends s = 1, d = 0 to 1/4 and -2, which
// are the factors of S0 and D0 in the first form. Under Antisymmetric the reflected neighbours
// cancel and only the scaling is left.
const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/4*S0 - 2*D0", "1/4*S0 + 2*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"2*S0 + 2*D0", "-1/4*S0 + 1/4*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"S0", "D0"}},
};

TEST(LwtBior4_4, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

// Constant lanes at a power of two give a zero detail and s = c/2 * Ks;
// ramps under the linear extensions give a zero detail and s[i] = i * Ks.
TEST(LwtBior4_4, ConstantAndRampLanes) {
  const auto zero = []<class T>(T, T, T) { return T(0); };
  // With one sample per half, s = 1/4 + 1/4 = 1/2 and d = -2 + 2 = 0. The mode has to continue the
  // constant: Zero would leave d = -1 + 5/4 = 1/4.
  check_exact_lanes(W, SAME_ON_ONE, 2, [](auto) { return 1; }, []<class T>(T, T ks, T) { return T(0.5) * ks; }, zero);
  // s[i] sits at lane position 2i, where the ramp is 2i, and the gain of 1/2 turns that into i. A
  // mode that does not extend the line would bend the ramp at its ends.
  check_exact_lanes(W, {Smooth, Antireflect}, 4, [](auto q) { return q; },
                    []<class T>(T i, T ks, T) { return i * ks; }, zero);
}

}  // namespace
