// Bior2_2 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include <cstddef>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
constexpr std::size_t W = wavelet_v<vorl::bior::Bior2_2>;

const WorkedCase kWorked[] = {
    // Smooth and Antireflect extend d to 80.5 at -1 and 116.5 at 3 alike.
    {Fwd, {Smooth, Antireflect}, F64, {10, 11, 12, 13}, {100, 110, 120},
     {74.24621202458749, 82.02438661763952, 89.80256121069154, 97.58073580374356},
     {63.286056916195996, 69.65001794687493, 76.01397897755385}},
    // The pair inverts to rounding only.
    {Inv, {Smooth}, F64,
     {74.24621202458749, 82.02438661763952, 89.80256121069154, 97.58073580374356},
     {63.286056916195996, 69.65001794687493, 76.01397897755385},
     {10, 11, 11.999999999999996, 13.000000000000007}, {100, 110, 119.99999999999999}},
    {Fwd, {Smooth}, F32, {10, 11, 12, 13}, {100, 110, 120},
     {74.24621, 82.02438, 89.80256, 97.580734}, {63.286057, 69.65002, 76.01398}},
    {Inv, {Smooth}, F32, {74.24621, 82.02438, 89.80256, 97.580734}, {63.286057, 69.65002, 76.01398},
     {9.999996, 10.999996, 11.999998, 13.000004}, {100, 110, 119.99999}},
    {AdjF, all_but({Zero, Antisymmetric}), F64, {1}, {0}, {0.7071067811865477}, {0.7071067811865476}},
    {AdjF, {Zero}, F64, {1}, {0}, {1.2374368670764582}, {0.3535533905932738}},
    {AdjF, {Antisymmetric}, F64, {1}, {0}, {1.4142135623730951}, {0}},
    {AdjF, {Symmetric}, F64, {1, 2}, {0}, {0.35355339059327373, 1.7677669529663689}, {2.121320343559643}},
    {AdjI, {Symmetric}, F64, {1, 2}, {0}, {0.7071067811865475, 1.414213562373095}, {-2.121320343559643}},
    // Position 2 of s scatters through the parts (-1, s[0]) and (2, s[1]).
    {AdjF, {Smooth}, F64, {0, 0}, {0, 1}, {0.35355339059327373, -1.0606601717798212}, {0, 0.7071067811865475}},
};

TEST(LwtBior2_2, WorkedValues) { check_worked(W, kWorked); }

const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, {Zero}, {"7/8*S0 + 1/4*D0", "-1/2*S0 + D0"}},
};

TEST(LwtBior2_2, RationalFormsOnShortHalves) { check_formulas(W, kFormulas); }

}  // namespace
