// Bior3_5 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior3_5;
// The worked and path tables below use Fwd and the formula table uses the two adjoints; no row
// here runs Op::Inverse.
constexpr auto Fwd = Op::Forward, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

// Forward takes 1/3 of d[i+1] off s[i], then 9/8*s[i] + 3/8*s[i-1] off d[i], then adds the last
// update to s, and scales s by 3/sqrt(2) and d by sqrt(2)/3. On the constant lane s becomes 2/3
// and d = 1 - 3/2*2/3, which is 0 in exact arithmetic, so the expected d is pure rounding. Rows
// marked Paths::Scalar or Paths::Vector hold for that path alone.
const WorkedCase kWorked[] = {
    // A constant lane: the detail is a rounding residue, not zero.
    {Fwd, {Symmetric}, F64, {1, 1, 1, 1}, {1, 1, 1, 1},
     {1.4142135623730951, 1.4142135623730951, 1.4142135623730951, 1.4142135623730951},
     {-5.2336415289459174e-17, -3.925231146709438e-17, -3.925231146709438e-17, -3.925231146709438e-17},
     Paths::Scalar},
    {Fwd, {Symmetric}, F32, {1, 1, 1, 1}, {1, 1, 1, 1}, {1.4142134, 1.4142134, 1.4142134, 1.4142134},
     {2.80979e-08, 2.1073424e-08, 2.1073424e-08, 2.1073424e-08}, Paths::Scalar},
    {Fwd, {Symmetric}, F32, {1, 1, 1, 1}, {1, 1, 1, 1}, {1.4142134, 1.4142134, 1.4142134, 1.4142134},
     {2.80979e-08, 2.80979e-08, 2.80979e-08, 2.80979e-08}, Paths::Vector},
    {Fwd, {Symmetric}, C64, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)}, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)},
     {c(1.4142134, 1.4142134), c(1.4142134, 1.4142134), c(1.4142134, 1.4142134), c(1.4142134, 1.4142134)},
     {c(2.80979e-08, 2.80979e-08), c(2.1073424e-08, 2.1073424e-08), c(2.1073424e-08, 2.1073424e-08),
      c(2.1073424e-08, 2.1073424e-08)},
     Paths::Scalar},
    {Fwd, {Symmetric}, C64, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)}, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)},
     {c(1.4142134, 1.4142134), c(1.4142134, 1.4142134), c(1.4142134, 1.4142134), c(1.4142134, 1.4142134)},
     {c(2.80979e-08, 2.80979e-08), c(2.1073424e-08, 2.1073424e-08), c(2.1073424e-08, 2.1073424e-08),
      c(2.80979e-08, 2.80979e-08)},
     Paths::Vector},
    {Fwd, {Symmetric}, C128, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)}, {c(1, 1), c(1, 1), c(1, 1), c(1, 1)},
     {c(1.4142135623730951, 1.4142135623730951), c(1.4142135623730951, 1.4142135623730951),
      c(1.4142135623730951, 1.4142135623730951), c(1.4142135623730951, 1.4142135623730951)},
     {c(-5.2336415289459174e-17, -5.2336415289459174e-17), c(-3.925231146709438e-17, -3.925231146709438e-17),
      c(-3.925231146709438e-17, -3.925231146709438e-17), c(-3.925231146709438e-17, -3.925231146709438e-17)}},
    {Fwd, {Zero}, F64, {1}, {2}, {2.9462782549439477}, {0.41247895569215276}},
    {Fwd, {Symmetric}, F64, {1}, {2}, {2.1213203435596424}, {0.7071067811865476}},
    {Fwd, {Symmetric}, F64, {1, 3}, {2, 4}, {1.5873074098510522, 5.594245836574821},
     {1.1785113019775793, 1.0606601717798214}},
    {Fwd, {Symmetric}, F64, {1, 3}, {2}, {2.1213203435596424, 6.363961030678928}, {0.7071067811865476}},
    // A ramp: its interior detail is sqrt(2), not 0, for this factorisation.
    {Fwd, {Symmetric}, F64, {1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12},
     {1.7751326486037287, 5.05655005504755, 7.7597603539586215, 10.634223076438312, 13.274824962431822,
      16.782737509724463},
     {1.1785113019775793, 1.4142135623730951, 1.4142135623730951, 1.414213562373095, 1.4142135623730951,
      1.0606601717798214}},
};

// In the ramp, s[0] = 1 - 4/3 = -1/3 and s[1] = 3 - 6/3 = 1 after the first step, so d[1] = 4 -
// 9/8 + 1/8 = 3, which the scaling turns into sqrt(2).
TEST(LwtBior3_5, WorkedValues) { check_worked<W>(kWorked); }

// d[3] is the last interior target of the predict, a vector leftover in f64.
const PathCase kPaths[] = {
    {Fwd, Symmetric, F64, {1, 1, 1, 1}, {1, 1, 1, 1}, {{false, 3, -3.925231146709438e-17, -5.2336415289459174e-17}}},
};

// The first value matches d[3] of the scalar F64 row in kWorked, and the second is the vector
// result; the two must be changed together with that row.
TEST(LwtBior3_5, PathRoundings) { check_paths<W>(kPaths); }

// Each adjoint form is a column of the forward or inverse map before scaling. Under Zero forward
// skips the first step, so d = D0 - 9/8*S0 and s = S0 + 4/9*d = 1/2*S0 + 4/9*D0. Reading down the
// S0 column gives 1/2*S0 - 9/8*D0, and down the D0 column 4/9*S0 + D0.
const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/3*S0 - 3/2*D0", "1/3*S0 + 3/2*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"2/3*S0 - 3/4*D0", "2/3*S0 + 3/4*D0"}},
    {AdjF, 1, 1, {Zero}, {"1/2*S0 - 9/8*D0", "4/9*S0 + D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"3/2*S0 + 3/2*D0", "-1/3*S0 + 1/3*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"3/4*S0 + 3/4*D0", "-2/3*S0 + 2/3*D0"}},
    {AdjI, 1, 1, {Zero}, {"S0 + 9/8*D0", "-4/9*S0 + 1/2*D0"}},
};

// One sample per half makes nearly every tap read past an end, so the forms depend directly on the
// extension.
TEST(LwtBior3_5, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

}  // namespace
