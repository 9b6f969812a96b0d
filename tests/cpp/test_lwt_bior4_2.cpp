// Bior4_2 lifting: every operation on the shortest halves, as exact rational
// combinations of the inputs, for every boundary condition.
#include <gtest/gtest.h>

#include <numbers>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior4_2;
// Forward runs three steps: s[i] loses 1/4*(d[i-1] + d[i]), d[i] loses s[i] + s[i+1], then s[i]
// gains 3/16*(d[i-1] + d[i]). Each step reads the results of the one before. Under Zero with one
// sample per half, s = S0 - 1/4*D0, then d = D0 - s = -S0 + 5/4*D0, then s + 3/16*d = 13/16*S0 -
// 1/64*D0. Inverse runs the steps backwards with the signs turned: s = S0 - 3/16*D0, d = D0 + s =
// S0 + 13/16*D0, s + 1/4*d = 5/4*S0 + 1/64*D0.
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

// Columns: s[0], s[1], ..., then d[0], d[1], ...
const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, {Zero},
     {"13/16*S0 - 1/64*D0", "-S0 + 5/4*D0"}},
    {Fwd, 1, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"1/4*S0 + 1/4*D0", "-2*S0 + 2*D0"}},
    {Fwd, 1, 1, {Antisymmetric},
     {"S0", "D0"}},
    {Fwd, 2, 1, {Zero},
     {"13/16*S0 - 3/16*S1 + 1/32*D0", "-3/16*S0 + 13/16*S1 + 1/32*D0", "-S0 - S1 + 3/2*D0"}},
    {Fwd, 2, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"5/8*S0 - 3/8*S1 + 1/4*D0", "-3/8*S0 + 5/8*S1 + 1/4*D0", "-S0 - S1 + 2*D0"}},
    {Fwd, 2, 1, {Antisymmetric},
     {"S0", "S1", "-S0 - S1 + D0"}},
    {Fwd, 2, 2, {Zero},
     {"13/16*S0 - 3/16*S1 + 1/32*D0 + 3/64*D1", "-3/16*S0 + 5/8*S1 + 5/64*D0 + 1/32*D1", "-S0 - S1 + 3/2*D0 + 1/4*D1", "-S1 + 1/4*D0 + 5/4*D1"}},
    {Fwd, 2, 2, {Periodic, Reflect},
     {"5/8*S0 - 3/8*S1 + 1/8*D0 + 1/8*D1", "-3/8*S0 + 5/8*S1 + 1/8*D0 + 1/8*D1", "-S0 - S1 + 3/2*D0 + 1/2*D1", "-S0 - S1 + 1/2*D0 + 3/2*D1"}},
    {Fwd, 2, 2, {Constant, Symmetric},
     {"5/8*S0 - 3/8*S1 + 5/32*D0 + 3/32*D1", "-3/16*S0 + 7/16*S1 + 11/64*D0 + 5/64*D1", "-S0 - S1 + 7/4*D0 + 1/4*D1", "-2*S1 + 1/2*D0 + 3/2*D1"}},
    {Fwd, 2, 2, {Antisymmetric},
     {"S0", "-3/16*S0 + 13/16*S1 - 1/64*D0 - 1/64*D1", "-S0 - S1 + 5/4*D0 + 1/4*D1", "D1"}},
    {Fwd, 2, 2, {Smooth, Antireflect},
     {"1/4*S0 + 3/8*D0 - 1/8*D1", "1/4*S1 + 1/8*D0 + 1/8*D1", "-S0 - S1 + 2*D0", "S0 - 3*S1 + 2*D1"}},
    {Fwd, 3, 2, {Zero},
     {"13/16*S0 - 3/16*S1 + 1/32*D0 + 3/64*D1", "-3/16*S0 + 5/8*S1 - 3/16*S2 + 5/64*D0 + 5/64*D1", "-3/16*S1 + 13/16*S2 + 3/64*D0 + 1/32*D1", "-S0 - S1 + 3/2*D0 + 1/4*D1", "-S1 - S2 + 1/4*D0 + 3/2*D1"}},
    {Fwd, 3, 2, {Periodic, Reflect},
     {"13/16*S0 - 3/8*S1 - 3/16*S2 + 1/8*D0 + 1/8*D1", "-3/16*S0 + 5/8*S1 - 3/16*S2 + 1/8*D0 + 1/8*D1", "-3/16*S0 - 3/8*S1 + 13/16*S2 + 1/8*D0 + 1/8*D1", "-S0 - S1 + 3/2*D0 + 1/2*D1", "-S1 - S2 + 1/2*D0 + 3/2*D1"}},
    {Fwd, 3, 2, {Constant, Symmetric},
     {"5/8*S0 - 3/8*S1 + 5/32*D0 + 3/32*D1", "-3/16*S0 + 5/8*S1 - 3/16*S2 + 1/8*D0 + 1/8*D1", "-3/8*S1 + 5/8*S2 + 3/32*D0 + 5/32*D1", "-S0 - S1 + 7/4*D0 + 1/4*D1", "-S1 - S2 + 1/4*D0 + 7/4*D1"}},
    {Fwd, 3, 2, {Antisymmetric},
     {"S0", "-3/16*S0 + 5/8*S1 - 3/16*S2 + 1/32*D0 + 1/32*D1", "S2", "-S0 - S1 + 5/4*D0 + 1/4*D1", "-S1 - S2 + 1/4*D0 + 5/4*D1"}},
    {Fwd, 3, 2, {Smooth, Antireflect},
     {"7/16*S0 - 3/8*S1 + 3/16*S2 + 3/8*D0 - 1/8*D1", "-3/16*S0 + 5/8*S1 - 3/16*S2 + 1/8*D0 + 1/8*D1", "3/16*S0 - 3/8*S1 + 7/16*S2 - 1/8*D0 + 3/8*D1", "-S0 - S1 + 2*D0", "-S1 - S2 + 2*D1"}},
    {Inv, 1, 1, {Zero},
     {"5/4*S0 + 1/64*D0", "S0 + 13/16*D0"}},
    {Inv, 1, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"2*S0 - 1/4*D0", "2*S0 + 1/4*D0"}},
    {Inv, 1, 1, {Antisymmetric},
     {"S0", "D0"}},
    {Inv, 2, 1, {Zero},
     {"5/4*S0 + 1/4*S1 - 1/32*D0", "1/4*S0 + 5/4*S1 - 1/32*D0", "S0 + S1 + 5/8*D0"}},
    {Inv, 2, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"3/2*S0 + 1/2*S1 - 1/4*D0", "1/2*S0 + 3/2*S1 - 1/4*D0", "S0 + S1 + 1/4*D0"}},
    {Inv, 2, 1, {Antisymmetric},
     {"S0", "S1", "S0 + S1 + D0"}},
    {Inv, 2, 2, {Zero},
     {"5/4*S0 + 1/4*S1 - 1/32*D0 - 3/64*D1", "1/4*S0 + 3/2*S1 - 5/64*D0 - 1/32*D1", "S0 + S1 + 5/8*D0 - 3/16*D1", "S1 - 3/16*D0 + 13/16*D1"}},
    {Inv, 2, 2, {Periodic, Reflect},
     {"3/2*S0 + 1/2*S1 - 1/8*D0 - 1/8*D1", "1/2*S0 + 3/2*S1 - 1/8*D0 - 1/8*D1", "S0 + S1 + 5/8*D0 - 3/8*D1", "S0 + S1 - 3/8*D0 + 5/8*D1"}},
    {Inv, 2, 2, {Constant, Symmetric},
     {"3/2*S0 + 1/2*S1 - 5/32*D0 - 3/32*D1", "1/4*S0 + 7/4*S1 - 11/64*D0 - 5/64*D1", "S0 + S1 + 7/16*D0 - 3/16*D1", "2*S1 - 3/8*D0 + 5/8*D1"}},
    {Inv, 2, 2, {Antisymmetric},
     {"S0", "1/4*S0 + 5/4*S1 + 1/64*D0 + 1/64*D1", "S0 + S1 + 13/16*D0 - 3/16*D1", "D1"}},
    {Inv, 2, 2, {Smooth, Antireflect},
     {"2*S0 - 3/8*D0 + 1/8*D1", "2*S1 - 1/8*D0 - 1/8*D1", "S0 + S1 + 1/4*D0", "-S0 + 3*S1 + 1/4*D1"}},
    {Inv, 3, 2, {Zero},
     {"5/4*S0 + 1/4*S1 - 1/32*D0 - 3/64*D1", "1/4*S0 + 3/2*S1 + 1/4*S2 - 5/64*D0 - 5/64*D1", "1/4*S1 + 5/4*S2 - 3/64*D0 - 1/32*D1", "S0 + S1 + 5/8*D0 - 3/16*D1", "S1 + S2 - 3/16*D0 + 5/8*D1"}},
    {Inv, 3, 2, {Periodic, Reflect},
     {"5/4*S0 + 1/2*S1 + 1/4*S2 - 1/8*D0 - 1/8*D1", "1/4*S0 + 3/2*S1 + 1/4*S2 - 1/8*D0 - 1/8*D1", "1/4*S0 + 1/2*S1 + 5/4*S2 - 1/8*D0 - 1/8*D1", "S0 + S1 + 5/8*D0 - 3/8*D1", "S1 + S2 - 3/8*D0 + 5/8*D1"}},
    {Inv, 3, 2, {Constant, Symmetric},
     {"3/2*S0 + 1/2*S1 - 5/32*D0 - 3/32*D1", "1/4*S0 + 3/2*S1 + 1/4*S2 - 1/8*D0 - 1/8*D1", "1/2*S1 + 3/2*S2 - 3/32*D0 - 5/32*D1", "S0 + S1 + 7/16*D0 - 3/16*D1", "S1 + S2 - 3/16*D0 + 7/16*D1"}},
    {Inv, 3, 2, {Antisymmetric},
     {"S0", "1/4*S0 + 3/2*S1 + 1/4*S2 - 1/32*D0 - 1/32*D1", "S2", "S0 + S1 + 13/16*D0 - 3/16*D1", "S1 + S2 - 3/16*D0 + 13/16*D1"}},
    {Inv, 3, 2, {Smooth, Antireflect},
     {"7/4*S0 + 1/2*S1 - 1/4*S2 - 3/8*D0 + 1/8*D1", "1/4*S0 + 3/2*S1 + 1/4*S2 - 1/8*D0 - 1/8*D1", "-1/4*S0 + 1/2*S1 + 7/4*S2 + 1/8*D0 - 3/8*D1", "S0 + S1 + 1/4*D0", "S1 + S2 + 1/4*D1"}},
    {AdjF, 1, 1, {Zero},
     {"13/16*S0 - D0", "-1/64*S0 + 5/4*D0"}},
    {AdjF, 1, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"1/4*S0 - 2*D0", "1/4*S0 + 2*D0"}},
    {AdjF, 1, 1, {Antisymmetric},
     {"S0", "D0"}},
    {AdjF, 2, 1, {Zero},
     {"13/16*S0 - 3/16*S1 - D0", "-3/16*S0 + 13/16*S1 - D0", "1/32*S0 + 1/32*S1 + 3/2*D0"}},
    {AdjF, 2, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"5/8*S0 - 3/8*S1 - D0", "-3/8*S0 + 5/8*S1 - D0", "1/4*S0 + 1/4*S1 + 2*D0"}},
    {AdjF, 2, 1, {Antisymmetric},
     {"S0 - D0", "S1 - D0", "D0"}},
    {AdjF, 2, 2, {Zero},
     {"13/16*S0 - 3/16*S1 - D0", "-3/16*S0 + 5/8*S1 - D0 - D1", "1/32*S0 + 5/64*S1 + 3/2*D0 + 1/4*D1", "3/64*S0 + 1/32*S1 + 1/4*D0 + 5/4*D1"}},
    {AdjF, 2, 2, {Periodic, Reflect},
     {"5/8*S0 - 3/8*S1 - D0 - D1", "-3/8*S0 + 5/8*S1 - D0 - D1", "1/8*S0 + 1/8*S1 + 3/2*D0 + 1/2*D1", "1/8*S0 + 1/8*S1 + 1/2*D0 + 3/2*D1"}},
    {AdjF, 2, 2, {Constant, Symmetric},
     {"5/8*S0 - 3/16*S1 - D0", "-3/8*S0 + 7/16*S1 - D0 - 2*D1", "5/32*S0 + 11/64*S1 + 7/4*D0 + 1/2*D1", "3/32*S0 + 5/64*S1 + 1/4*D0 + 3/2*D1"}},
    {AdjF, 2, 2, {Antisymmetric},
     {"S0 - 3/16*S1 - D0", "13/16*S1 - D0", "-1/64*S1 + 5/4*D0", "-1/64*S1 + 1/4*D0 + D1"}},
    {AdjF, 2, 2, {Smooth, Antireflect},
     {"1/4*S0 - D0 + D1", "1/4*S1 - D0 - 3*D1", "3/8*S0 + 1/8*S1 + 2*D0", "-1/8*S0 + 1/8*S1 + 2*D1"}},
    {AdjF, 3, 2, {Zero},
     {"13/16*S0 - 3/16*S1 - D0", "-3/16*S0 + 5/8*S1 - 3/16*S2 - D0 - D1", "-3/16*S1 + 13/16*S2 - D1", "1/32*S0 + 5/64*S1 + 3/64*S2 + 3/2*D0 + 1/4*D1", "3/64*S0 + 5/64*S1 + 1/32*S2 + 1/4*D0 + 3/2*D1"}},
    {AdjF, 3, 2, {Periodic, Reflect},
     {"13/16*S0 - 3/16*S1 - 3/16*S2 - D0", "-3/8*S0 + 5/8*S1 - 3/8*S2 - D0 - D1", "-3/16*S0 - 3/16*S1 + 13/16*S2 - D1", "1/8*S0 + 1/8*S1 + 1/8*S2 + 3/2*D0 + 1/2*D1", "1/8*S0 + 1/8*S1 + 1/8*S2 + 1/2*D0 + 3/2*D1"}},
    {AdjF, 3, 2, {Constant, Symmetric},
     {"5/8*S0 - 3/16*S1 - D0", "-3/8*S0 + 5/8*S1 - 3/8*S2 - D0 - D1", "-3/16*S1 + 5/8*S2 - D1", "5/32*S0 + 1/8*S1 + 3/32*S2 + 7/4*D0 + 1/4*D1", "3/32*S0 + 1/8*S1 + 5/32*S2 + 1/4*D0 + 7/4*D1"}},
    {AdjF, 3, 2, {Antisymmetric},
     {"S0 - 3/16*S1 - D0", "5/8*S1 - D0 - D1", "-3/16*S1 + S2 - D1", "1/32*S1 + 5/4*D0 + 1/4*D1", "1/32*S1 + 1/4*D0 + 5/4*D1"}},
    {AdjF, 3, 2, {Smooth, Antireflect},
     {"7/16*S0 - 3/16*S1 + 3/16*S2 - D0", "-3/8*S0 + 5/8*S1 - 3/8*S2 - D0 - D1", "3/16*S0 - 3/16*S1 + 7/16*S2 - D1", "3/8*S0 + 1/8*S1 - 1/8*S2 + 2*D0", "-1/8*S0 + 1/8*S1 + 3/8*S2 + 2*D1"}},
    {AdjI, 1, 1, {Zero},
     {"5/4*S0 + D0", "1/64*S0 + 13/16*D0"}},
    {AdjI, 1, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"2*S0 + 2*D0", "-1/4*S0 + 1/4*D0"}},
    {AdjI, 1, 1, {Antisymmetric},
     {"S0", "D0"}},
    {AdjI, 2, 1, {Zero},
     {"5/4*S0 + 1/4*S1 + D0", "1/4*S0 + 5/4*S1 + D0", "-1/32*S0 - 1/32*S1 + 5/8*D0"}},
    {AdjI, 2, 1, {Periodic, Constant, Symmetric, Reflect, Smooth, Antireflect},
     {"3/2*S0 + 1/2*S1 + D0", "1/2*S0 + 3/2*S1 + D0", "-1/4*S0 - 1/4*S1 + 1/4*D0"}},
    {AdjI, 2, 1, {Antisymmetric},
     {"S0 + D0", "S1 + D0", "D0"}},
    {AdjI, 2, 2, {Zero},
     {"5/4*S0 + 1/4*S1 + D0", "1/4*S0 + 3/2*S1 + D0 + D1", "-1/32*S0 - 5/64*S1 + 5/8*D0 - 3/16*D1", "-3/64*S0 - 1/32*S1 - 3/16*D0 + 13/16*D1"}},
    {AdjI, 2, 2, {Periodic, Reflect},
     {"3/2*S0 + 1/2*S1 + D0 + D1", "1/2*S0 + 3/2*S1 + D0 + D1", "-1/8*S0 - 1/8*S1 + 5/8*D0 - 3/8*D1", "-1/8*S0 - 1/8*S1 - 3/8*D0 + 5/8*D1"}},
    {AdjI, 2, 2, {Constant, Symmetric},
     {"3/2*S0 + 1/4*S1 + D0", "1/2*S0 + 7/4*S1 + D0 + 2*D1", "-5/32*S0 - 11/64*S1 + 7/16*D0 - 3/8*D1", "-3/32*S0 - 5/64*S1 - 3/16*D0 + 5/8*D1"}},
    {AdjI, 2, 2, {Antisymmetric},
     {"S0 + 1/4*S1 + D0", "5/4*S1 + D0", "1/64*S1 + 13/16*D0", "1/64*S1 - 3/16*D0 + D1"}},
    {AdjI, 2, 2, {Smooth, Antireflect},
     {"2*S0 + D0 - D1", "2*S1 + D0 + 3*D1", "-3/8*S0 - 1/8*S1 + 1/4*D0", "1/8*S0 - 1/8*S1 + 1/4*D1"}},
    {AdjI, 3, 2, {Zero},
     {"5/4*S0 + 1/4*S1 + D0", "1/4*S0 + 3/2*S1 + 1/4*S2 + D0 + D1", "1/4*S1 + 5/4*S2 + D1", "-1/32*S0 - 5/64*S1 - 3/64*S2 + 5/8*D0 - 3/16*D1", "-3/64*S0 - 5/64*S1 - 1/32*S2 - 3/16*D0 + 5/8*D1"}},
    {AdjI, 3, 2, {Periodic, Reflect},
     {"5/4*S0 + 1/4*S1 + 1/4*S2 + D0", "1/2*S0 + 3/2*S1 + 1/2*S2 + D0 + D1", "1/4*S0 + 1/4*S1 + 5/4*S2 + D1", "-1/8*S0 - 1/8*S1 - 1/8*S2 + 5/8*D0 - 3/8*D1", "-1/8*S0 - 1/8*S1 - 1/8*S2 - 3/8*D0 + 5/8*D1"}},
    {AdjI, 3, 2, {Constant, Symmetric},
     {"3/2*S0 + 1/4*S1 + D0", "1/2*S0 + 3/2*S1 + 1/2*S2 + D0 + D1", "1/4*S1 + 3/2*S2 + D1", "-5/32*S0 - 1/8*S1 - 3/32*S2 + 7/16*D0 - 3/16*D1", "-3/32*S0 - 1/8*S1 - 5/32*S2 - 3/16*D0 + 7/16*D1"}},
    {AdjI, 3, 2, {Antisymmetric},
     {"S0 + 1/4*S1 + D0", "3/2*S1 + D0 + D1", "1/4*S1 + S2 + D1", "-1/32*S1 + 13/16*D0 - 3/16*D1", "-1/32*S1 - 3/16*D0 + 13/16*D1"}},
    {AdjI, 3, 2, {Smooth, Antireflect},
     {"7/4*S0 + 1/4*S1 - 1/4*S2 + D0", "1/2*S0 + 3/2*S1 + 1/2*S2 + D0 + D1", "-1/4*S0 + 1/4*S1 + 7/4*S2 + D1", "-3/8*S0 - 1/8*S1 + 1/8*S2 + 1/4*D0", "1/8*S0 - 1/8*S1 - 3/8*S2 + 1/4*D1"}},
};

// The sizes cover equal halves and an s one longer than d. Conditions share a row when they read
// the same values past the ends: with two samples in d, Periodic and Reflect both take d[1] for
// d[-1], while Constant and Symmetric take d[0], and Smooth and Antireflect take 2*d[0] - d[1].
// AdjF and AdjI rows are the transposes of the Fwd and Inv rows of the same size and condition, so
// a changed coefficient must change in both. For sizes 2, 1 under Antisymmetric, d = -S0 - S1 + D0
// in Fwd becomes the -D0 in both s forms of AdjF.
TEST(LwtBior4_2, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

// Under Periodic the factorisation is this pair of filters on the lane x
// (offsets from x[2i]).
TEST(LwtBior4_2, PeriodicFilters) {
  // The forms in kFormulas leave out the scaling, but these filters include it: s is scaled by
  // 2*sqrt(2) and d by sqrt(2)/4. The product of the two is 1.
  constexpr double r = std::numbers::sqrt2;
  // Each pair is an offset and a coefficient, the filter for s first. Putting the first step into
  // the second gives d the coefficients 1/4, -1, 3/2, -1, 1/4 at offsets -1 to 3, centred on
  // x[2i+1], and times r/4 these are the ones listed. For s, offset 0 gets 1 - 2*3/16 = 5/8 and
  // offset 1 gets -1/4 + 3/16*(3/2 + 1/4) = 5/64; times 2*r they are 40*r/32 and 5*r/32. The
  // coefficients of s sum to r and those of d to 0, so a constant lane leaves no detail in exact
  // arithmetic.
  check_periodic_filters<W>({{{-3, 3 * r / 32}, {-2, -12 * r / 32}, {-1, 5 * r / 32}, {0, 40 * r / 32},
                              {1, 5 * r / 32}, {2, -12 * r / 32}, {3, 3 * r / 32}},
                             {{-1, r / 16}, {0, -4 * r / 16}, {1, 6 * r / 16}, {2, -4 * r / 16}, {3, r / 16}}});
}

// Inverse undoes forward and both adjoints are transposes, for every element
// type, boundary condition, lane length up to 40 and path.
TEST(LwtBior4_2, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

// Forward and inverse agree bit for bit with a plain per-element evaluation of
// the steps.
TEST(LwtBior4_2, MatchesStepModel) { expect_matches_model<W>(); }

}  // namespace
