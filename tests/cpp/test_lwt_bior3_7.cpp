// Bior3_7 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior3_7;
// Forward runs three steps and then scales s by 3/sqrt(2) and d by sqrt(2)/3; Inverse unscales and
// undoes the steps from last to first. For {1, 2}, {0.5} under Periodic, Inverse starts from s =
// 0.4714, 0.9428 and d = 1.0607. Taking 4/9*d off gives s = 0, 0.4714; then d gains 3/8*0.4714 and
// becomes 1.2374; then s gains 1/3*d and ends as 0.4125, 0.8839.
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

// With an empty d there is nothing to predict or update, so s is just scaled. Signed zeros show
// whether a tap was skipped or added as a zero: -0 plus +0 is +0, so a skipped tap keeps a -0 that
// an added +0 would lose. The coefficients are real, so real and imaginary parts go through
// separately: for 1+2i and 0.5-1i under Zero, the real part of d is the same -0.29463 that the
// real row with s[0] = 1 and d[0] = 0.5 gives.
const WorkedCase kWorked[] = {
    // forward
    {Fwd, ALL_MODES, F64, {1}, {}, {2.1213203435596424}, {}},
    {Fwd, {Zero}, F64, {1}, {0}, {1.0606601717798212}, {-0.5303300858899107}},
    {Fwd, {Antisymmetric}, F64, {1}, {0}, {1.414213562373095}, {-0.3535533905932738}},
    {Fwd, all_but({Zero, Antisymmetric}), F64, {1}, {0}, {0.7071067811865475}, {-0.7071067811865476}},
    {Fwd, {Zero}, F64, {1, 2}, {0.5}, {1.5320646925708528, 4.42433743692369}, {-0.2946278254943948}},
    {Fwd, {Periodic, Reflect}, F64, {1, 2}, {0.5}, {0.7071067811865476, 2.82842712474619}, {-0.5303300858899107}},
    {Fwd, {Constant, Symmetric}, F64, {1, 2}, {0.5}, {1.0606601717798214, 3.181980515339464},
     {-0.3535533905932738}},
    {Fwd, {Antisymmetric}, F64, {1, 2}, {0.5}, {2.121320343559643, 4.242640687119284}, {-0.1767766952966369}},
    {Fwd, {Smooth, Antireflect}, F64, {1, 2}, {0.5}, {1.4142135623730951, 3.535533905932737},
     {-0.1767766952966369}},
    // Under Zero every tap of s[1] but one is skipped, so its -0 survives.
    {Fwd, {Zero}, F64, {0.0, -0.0}, {0.0}, {0.0, -0.0}, {0.0}},
    {Fwd, all_but({Zero}), F64, {0.0, -0.0}, {0.0}, {0.0, 0.0}, {0.0}},
    // d[1] is the one interior target of the predict: a vector leftover.
    {Fwd, {Antisymmetric}, F64, {1, 2}, {3, 4}, {3.3816599205085165, 6.39998388590539},
     {1.5320646925708532, 0.17677669529663706}, Paths::Scalar},
    {Fwd, {Antisymmetric}, F64, {1, 2}, {3, 4}, {3.3816599205085165, 6.39998388590539},
     {1.5320646925708532, 0.17677669529663712}, Paths::Vector},
    {Fwd, all_but({Zero, Antisymmetric}), C128, {c(1, 2)}, {c(0.5, -1)}, {c(1.0606601717798214, 0.7071067811865478)},
     {c(-0.3535533905932738, -2.121320343559643)}},
    {Fwd, {Zero}, C128, {c(1, 2)}, {c(0.5, -1)}, {c(1.5320646925708528, 1.1785113019775793)},
     {c(-0.2946278254943948, -1.5320646925708532)}},
    // inverse
    {Inv, ALL_MODES, F64, {1}, {}, {0.47140452079103173}, {}},
    {Inv, ALL_MODES, F32, {1}, {}, {0.47140452}, {}},
    {Inv, {Zero}, F64, {1}, {0}, {0.47140452079103173}, {0.5303300858899107}},
    {Inv, all_but({Zero, Antisymmetric}), F64, {1}, {0}, {0.7071067811865476}, {0.7071067811865476}},
    {Inv, {Antisymmetric}, F64, {1}, {0}, {0.3535533905932738}, {0.35355339059327384}},
    {Inv, {Zero}, F32, {1}, {0}, {0.47140452}, {0.53033006}},
    {Inv, all_but({Zero, Antisymmetric}), F32, {1}, {0}, {0.70710677}, {0.70710677}},
    {Inv, {Antisymmetric}, F32, {1}, {0}, {0.3535534}, {0.35355335}},
    {Inv, {Periodic}, F64, {1, 2}, {0.5}, {0.41247895569215287, 0.8838834764831847}, {1.2374368670764584}},
    {Inv, {Symmetric}, F64, {1, 2}, {0.5}, {0.3535533905932739, 0.8249579113843056}, {1.0606601717798214}},
    {Inv, {Zero}, F64, {-0.0}, {0.0}, {-0.0}, {0.0}},
    {Inv, all_but({Zero}), F64, {-0.0}, {0.0}, {0.0}, {0.0}},
    {Inv, {Zero}, C128, {c(1, 2)}, {c(3, -1)}, {c(-2.357022603955158, 1.8856180831641267)},
     {c(3.7123106012293747, 0)}},
    {Inv, {Zero}, C64, {c(1, 2)}, {c(3, -1)}, {c(-2.3570225, 1.885618)}, {c(3.7123103, 0)}},
    {Inv, {Symmetric}, C128, {c(1, 2)}, {c(3, -1)}, {c(-1.4142135623730954, 2.1213203435596424)},
     {c(2.82842712474619, 0.7071067811865475)}},
    {Inv, {Zero}, C64, {c(-0.0, -0.0)}, {c(0, 0)}, {c(-0.0, -0.0)}, {c(0, 0)}},
    {Inv, {Zero}, C128, {c(-0.0, -0.0)}, {c(0, 0)}, {c(-0.0, -0.0)}, {c(0, 0)}},
    {Inv, {Periodic, Symmetric}, C128, {c(-0.0, -0.0)}, {c(0, 0)}, {c(0, 0)}, {c(0, 0)}},
};

// Path-marked rows repeat the same input with different last digits, 0.17677669529663706 for
// scalar and 0.17677669529663712 for vector, so they have to be kept as a pair.
TEST(LwtBior3_7, WorkedValues) { check_worked<W>(kWorked); }

// On one sample per half the last update's taps sum to 4/9 under every
// extension, as for Bior3_5.
const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/3*S0 - 3/2*D0", "1/3*S0 + 3/2*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"2/3*S0 - 3/4*D0", "2/3*S0 + 3/4*D0"}},
    {AdjF, 1, 1, {Zero}, {"1/2*S0 - 9/8*D0", "4/9*S0 + D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"3/2*S0 + 3/2*D0", "-1/3*S0 + 1/3*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"3/4*S0 + 3/4*D0", "-2/3*S0 + 2/3*D0"}},
    {AdjI, 1, 1, {Zero}, {"S0 + 9/8*D0", "-4/9*S0 + 1/2*D0"}},
};

// Under Antisymmetric d[1] reads as -d[0] and s[-1] as -s[0]. Forward then gives s = S0 + 1/3*D0,
// d = D0 - 3/4*s = -3/4*S0 + 3/4*D0, and s + 4/9*d = 2/3*S0 + 2/3*D0. The adjoint forms are the
// columns of that result: 2/3*S0 - 3/4*D0 and 2/3*S0 + 3/4*D0.
TEST(LwtBior3_7, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

}  // namespace
