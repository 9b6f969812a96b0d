// Bior3_5, Bior3_7 and Bior3_9 on one sample per half: every extension folds
// the taps of the last update onto d[0], where they sum to 4/9 (their odd
// coefficients cancel), so the three share these exact adjoints.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;

const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/3*S0 - 3/2*D0", "1/3*S0 + 3/2*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"2/3*S0 - 3/4*D0", "2/3*S0 + 3/4*D0"}},
    {AdjF, 1, 1, {Zero}, {"1/2*S0 - 9/8*D0", "4/9*S0 + D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"3/2*S0 + 3/2*D0", "-1/3*S0 + 1/3*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"3/4*S0 + 3/4*D0", "-2/3*S0 + 2/3*D0"}},
    {AdjI, 1, 1, {Zero}, {"S0 + 9/8*D0", "-4/9*S0 + 1/2*D0"}},
};

TEST(LwtBior3OneSample, RationalFormsOfTheAdjoints) {
  for (const std::size_t w : {wavelet_v<vorl::bior::Bior3_5>, wavelet_v<vorl::bior::Bior3_7>,
                              wavelet_v<vorl::bior::Bior3_9>}) {
    SCOPED_TRACE(std::string(vorl::WAVELET_NAMES[w]));
    check_formulas(w, kFormulas);
  }
}

}  // namespace
