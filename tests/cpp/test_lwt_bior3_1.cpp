// Bior3_1 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>
#include <numbers>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
constexpr std::size_t W = wavelet_v<vorl::bior::Bior3_1>;

// Complex lanes with zero imaginary parts keep them zero.
const WorkedCase kWorked[] = {
    {Fwd, {Symmetric, Constant}, C128,
     {1, 2, 3, 4}, {5, 6, 7, 8},
     {4.006938426723769, 5.65685424949238, 7.0710678118654755, 8.838834764831844},
     {4.596194077712558, 5.303300858899106, 6.010407640085654, 7.071067811865475}},
    {Fwd, {Zero}, C128, {1, 2, 3, 4}, {5, 6, 7, 8},
     {5.539003119294622, 5.65685424949238, 7.0710678118654755, 10.253048327204938},
     {4.596194077712558, 5.303300858899106, 6.010407640085654, 8.48528137423857}},
    {Fwd, {Periodic}, C128, {1, 2, 3, 4}, {5, 6, 7, 8},
     {2.82842712474619, 5.65685424949238, 7.0710678118654755, 9.899494936611665},
     {4.596194077712558, 5.303300858899106, 6.010407640085654, 8.131727983645296}},
    {Fwd, {Zero}, C128, {3}, {3}, {6.010407640085654}, {3.181980515339464}},
    {Fwd, {Periodic}, C128, {3}, {3}, {4.242640687119285}, {2.1213203435596424}},
};

TEST(LwtBior3_1, WorkedValues) { check_worked(W, kWorked); }

const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, {Periodic}, {"3/4*S0 + 3/4*D0", "-1/3*S0 + D0"}},
    {AdjF, 1, 1, {Zero}, {"S0", "9/8*S0 + D0"}},
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"3/4*S0 - 1/3*D0", "3/4*S0 + D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"3/2*S0 + 1/3*D0", "3/2*S0 + D0"}},
    {AdjI, 1, 1, {Zero}, {"S0", "-9/8*S0 + D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"S0 + 1/3*D0", "-3/4*S0 + 3/4*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"S0 - 1/3*D0", "-3/2*S0 + 3/2*D0"}},
};

TEST(LwtBior3_1, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

// Under Periodic the factorisation is this pair of filters on the lane x
// (offsets from x[2i]); the detail filter has two taps where the discrete
// filter bank of Bior3_1 has four.
TEST(LwtBior3_1, PeriodicFilters) {
  check_periodic_filters(W, {{{-1, -0.35355339059327373}, {0, 1.0606601717798212}, {1, 1.0606601717798212},
                              {2, -0.35355339059327373}},
                             {{1, 1.0606601717798212}, {2, -0.35355339059327373}}});
}

}  // namespace
