// Bior2_6 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
// Pins the Bior2_6 lifting on very short halves, where the boundary extension decides most of the
// result. The forward subtracts the mean of two neighbouring s from each d, then adds six weighted
// details to each s; the inverse and the two adjoints follow from that. One table holds scaled
// numbers, the other the exact rational coefficients without the scale factors.
constexpr std::size_t W = wavelet_v<vorl::bior::Bior2_6>;

// Traced for the inverse under Symmetric with s = (1, 2), d = (3): d scales to 4.2426, s becomes
// 0.7071 - 2.1213 = -1.4142 and 1.4142 - 2.1213 = -0.7071, and d gains their mean to reach 3.1820.
const WorkedCase kWorked[] = {
    {Fwd, ALL_MODES, C64, {c(3, -2)}, {}, {c(4.2426405, -2.828427)}, {}},
    {Fwd, ALL_MODES, C128, {c(3, -2)}, {}, {c(4.242640687119286, -2.8284271247461903)}, {}},
    // The six update taps add exactly d[0] / 2 in total.
    {Fwd, {Periodic}, C64, {c(1, 2)}, {c(3, -1)}, {c(2.828427, 0.70710677)}, {c(1.4142135, -2.1213202)}},
    {Fwd, {Periodic}, C128, {c(1, 2)}, {c(3, -1)}, {c(2.8284271247461903, 0.7071067811865476)},
     {c(1.414213562373095, -2.1213203435596424)}},
    {Inv, ALL_MODES, F64, {1.5}, {}, {1.0606601717798212}, {}},
    {Inv, ALL_MODES, F32, {1.5}, {}, {1.0606601}, {}},
    {Inv, ALL_MODES, C64, {c(3, -2)}, {}, {c(2.1213202, -1.4142135)}, {}},
    {Inv, ALL_MODES, C128, {c(3, -2)}, {}, {c(2.1213203435596424, -1.414213562373095)}, {}},
    {Inv, {Zero}, F64, {3}, {1}, {1.6738543335900302}, {2.2511407291681103}},
    {Inv, {Zero}, F32, {3}, {1}, {1.6738542}, {2.2511406}},
    // Six separately rounded taps: not the doubles nearest sqrt(2) and 2 sqrt(2).
    {Inv, all_but({Zero, Antisymmetric}), F64, {3}, {1}, {1.4142135623730945}, {2.82842712474619}},
    {Inv, all_but({Zero, Antisymmetric}), F32, {3}, {1}, {1.4142134}, {2.8284268}},
    {Inv, {Antisymmetric}, F64, {3}, {1}, {2.1213203435596424}, {1.4142135623730951}},
    {Inv, {Symmetric}, F64, {1, 2}, {3}, {-1.4142135623730954, -0.7071067811865479}, {3.181980515339464}},
    {Inv, {Smooth, Antireflect}, F64, {1, 2}, {3, 4}, {-1.0606601717798216, -1.0606601717798219},
     {3.181980515339464, 4.596194077712559}},
    {Inv, {Reflect}, F64, {1, 2, 3}, {4, 5}, {-2.474873734152917, -1.7677669529663698, -1.0606601717798219},
     {3.5355339059327373, 5.65685424949238}},
};

// The F32 rows need their own digits: 1.4142134 is not the F64 result 1.4142135623730945 rounded
// to single precision.
TEST(LwtBior2_6, WorkedValues) { check_worked(W, kWorked); }

// Each row lists the s outputs, then the d outputs, as the transposed matrix of its operation.
// Under Zero with one sample each, the forward has d = D0 - S0/2 and s = S0 + 81/256 d = 431/512
// S0 + 81/256 D0; its columns are the first AdjF row. Under Smooth s[2] = 2 S1 - S0, which puts
// +1/2 D1 and -3/2 D1 into the two s outputs.
const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, {Zero}, {"431/512*S0 - 1/2*D0", "81/256*S0 + D0"}},
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/2*S0 - D0", "1/2*S0 + D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {AdjF, 2, 1, all_but({Zero, Antisymmetric}),
     {"3/4*S0 - 1/4*S1 - 1/2*D0", "-1/4*S0 + 3/4*S1 - 1/2*D0", "1/2*S0 + 1/2*S1 + D0"}},
    {AdjF, 2, 1, {Zero},
     {"431/512*S0 - 81/512*S1 - 1/2*D0", "-81/512*S0 + 431/512*S1 - 1/2*D0", "81/256*S0 + 81/256*S1 + D0"}},
    {AdjF, 2, 1, {Antisymmetric}, {"S0 - 1/2*D0", "S1 - 1/2*D0", "D0"}},
    {AdjF, 2, 2, {Symmetric},
     {"175/256*S0 - 1/8*S1 - 1/2*D0", "-47/256*S0 + 5/8*S1 - 1/2*D0 - D1", "81/128*S0 + 1/4*S1 + D0",
      "-17/128*S0 + 1/4*S1 + D1"}},
    {AdjF, 2, 2, {Periodic, Reflect},
     {"3/4*S0 - 1/4*S1 - 1/2*D0 - 1/2*D1", "-1/4*S0 + 3/4*S1 - 1/2*D0 - 1/2*D1", "1/4*S0 + 1/4*S1 + D0",
      "1/4*S0 + 1/4*S1 + D1"}},
    {AdjF, 2, 2, {Antisymmetric},
     {"S0 - 49/256*S1 - 1/2*D0", "207/256*S1 - 1/2*D0", "49/128*S1 + D0", "49/128*S1 + D1"}},
    {AdjF, 2, 2, {Smooth, Antireflect},
     {"1/2*S0 - 1/2*D0 + 1/2*D1", "1/2*S1 - 1/2*D0 - 3/2*D1", "3/4*S0 + 1/4*S1 + D0", "-1/4*S0 + 1/4*S1 + D1"}},
    {AdjF, 3, 2, {Symmetric},
     {"175/256*S0 - 1/8*S1 + 17/256*S2 - 1/2*D0", "-1/4*S0 + 3/4*S1 - 1/4*S2 - 1/2*D0 - 1/2*D1",
      "17/256*S0 - 1/8*S1 + 175/256*S2 - 1/2*D1", "81/128*S0 + 1/4*S1 - 17/128*S2 + D0",
      "-17/128*S0 + 1/4*S1 + 81/128*S2 + D1"}},
    {AdjI, 1, 1, {Zero}, {"S0 + 1/2*D0", "-81/256*S0 + 431/512*D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"S0 + D0", "-1/2*S0 + 1/2*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {AdjI, 2, 1, all_but({Zero, Antisymmetric}),
     {"S0 + 1/2*D0", "S1 + 1/2*D0", "-1/2*S0 - 1/2*S1 + 1/2*D0"}},
    {AdjI, 2, 1, {Zero}, {"S0 + 1/2*D0", "S1 + 1/2*D0", "-81/256*S0 - 81/256*S1 + 175/256*D0"}},
    {AdjI, 2, 1, {Antisymmetric}, {"S0 + 1/2*D0", "S1 + 1/2*D0", "D0"}},
};

// Six taps on at most two details must read extended values. Modes share a row where their
// extensions agree: on two samples Reflect repeats them in turn, just as Periodic does.
TEST(LwtBior2_6, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

}  // namespace
