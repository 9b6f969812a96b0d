// Bior2_4 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
constexpr std::size_t W = wavelet_v<vorl::bior::Bior2_4>;

// Impulses far from both ends: every tap is exact, so each output is the
// impulse response times the scale factor, rounded once (Ks * 45/64 and so on).
const WorkedCase kWorked[] = {
    {Fwd, ALL_MODES, F64, {0, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},
     {0, 0, 0.03314563036811942, -0.1767766952966369, 0.9943689110435825, -0.1767766952966369,
      0.03314563036811942, 0},
     {0, 0, 0, -0.35355339059327373, -0.35355339059327373, 0, 0, 0}},
    {Fwd, ALL_MODES, F64, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 0, 0, 0},
     {0, 0, 0, -0.06629126073623884, 0.4198446513295126, 0.4198446513295126, -0.06629126073623884, 0},
     {0, 0, 0, 0, 0.7071067811865475, 0, 0, 0}},
};

TEST(LwtBior2_4, WorkedValues) { check_worked(W, kWorked); }

const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, all_but({Zero, Antisymmetric}), {"1/2*S0 + 1/2*D0", "-S0 + D0"}},
    {Fwd, 1, 1, {Zero}, {"109/128*S0 + 19/64*D0", "-1/2*S0 + D0"}},
    {Fwd, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {Fwd, 2, 2, {Zero},
     {"109/128*S0 - 1/8*S1 + 19/64*D0 - 3/64*D1", "-19/128*S0 + 45/64*S1 + 19/64*D0 + 19/64*D1",
      "-1/2*S0 - 1/2*S1 + D0", "-1/2*S1 + D1"}},
    {Inv, 1, 1, {Zero}, {"S0 - 19/64*D0", "1/2*S0 + 109/128*D0"}},
    {Inv, 1, 1, all_but({Zero, Antisymmetric}), {"S0 - 1/2*D0", "S0 + 1/2*D0"}},
    {Inv, 2, 2, {Zero},
     {"S0 - 19/64*D0 + 3/64*D1", "S1 - 19/64*D0 - 19/64*D1", "1/2*S0 + 1/2*S1 + 45/64*D0 - 1/8*D1",
      "1/2*S1 - 19/128*D0 + 109/128*D1"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"S0 + D0", "-1/2*S0 + 1/2*D0"}},
    {AdjI, 1, 1, {Zero}, {"S0 + 1/2*D0", "-19/64*S0 + 109/128*D0"}},
};

TEST(LwtBior2_4, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

}  // namespace
