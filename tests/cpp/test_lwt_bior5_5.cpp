// Bior5_5 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior5_5;
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

// The lane 1, 2, ..., 8 split into its halves, and its complex companion
// x[k] = (k + 1) + (8 - k) i.
const Lane kOdd{1, 3, 5, 7};
const Lane kEven{2, 4, 6, 8};
const Lane kOddC{c(1, 8), c(3, 6), c(5, 4), c(7, 2)};
const Lane kEvenC{c(2, 7), c(4, 5), c(6, 3), c(8, 1)};
// Forward results of that lane in double precision.
const Lane kSymS{1.5269087056247002, 5.261868820938957, 7.20088819747394, 12.092630812635566};
const Lane kSymD{1.2727922061357857, 1.4142135623730951, 1.4142135623730951, 1.0606601717798214};
const Lane kPerS{-3.8227960357897723, 7.490912463194987, 5.2370095981628655, 16.550718097147623};
const Lane kPerD{0.0, 1.4142135623730951, 1.4142135623730951, 0.0};
const Lane kArfS{2.1213203435596424, 4.949747468305833, 7.778174593052022, 10.606601717798211};
const Lane kArfD{1.4142135623730951, 1.4142135623730951, 1.4142135623730951, 1.4142135623730951};

const WorkedCase kWorked[] = {
    // forward
    {Fwd, {Zero}, F64, kOdd, kEven, {1.5180698708598688, 5.8843851912902, 4.783328782499231, 19.323902504613617},
     {0.9545941546018393, 1.4142135623730951, 1.4142135623730951, -0.39774756441743303}},
    {Fwd, {Periodic}, F64, kOdd, kEven, kPerS, kPerD},
    {Fwd, {Symmetric}, F64, kOdd, kEven, kSymS, kSymD},
    // The detail of a ramp is constant, not zero.
    {Fwd, {Antireflect}, F64, kOdd, kEven, kArfS, kArfD},
    {Fwd, {Symmetric}, F64, kOdd, {2, 4, 6},
     {1.6235834608650483, 4.626577572216667, 9.225533785793234, 23.301378148787943},
     {1.2727922061357857, 1.4142135623730951, 1.0606601717798214}},
    // d[1] to d[3] are shorter than one f32 vector: all three are leftovers.
    {Fwd, {Periodic}, F32, kOdd, kEven, {-3.8227952, 7.490912, 5.2370105, 16.550718},
     {5.61958e-08, 1.4142135, 1.4142135, -1.123916e-07}, Paths::Scalar},
    {Fwd, {Periodic}, F32, kOdd, kEven, {-3.8227952, 7.490912, 5.2370105, 16.550718},
     {5.61958e-08, 1.4142135, 1.4142135, 0}, Paths::Vector},
    // Every tap of s[1] is skipped under Zero, so its -0 survives.
    {Fwd, {Zero}, F64, {0.0, -0.0}, {0.0}, {0.0, -0.0}, {0.0}},
    {Fwd, {Zero}, C64, {c(0, 0), c(-0.0, -0.0)}, {c(0, 0)}, {c(0, 0), c(-0.0, -0.0)}, {c(0, 0)}},
    {Fwd, {Zero}, C128, {c(0, 0), c(-0.0, -0.0)}, {c(0, 0)}, {c(0, 0), c(-0.0, -0.0)}, {c(0, 0)}},
    {Fwd, {Periodic}, C128, kOddC, kEvenC,
     {c(-3.8227960357897723, 16.550718097147627), c(7.490912463194987, 5.237009598162866),
      c(5.2370095981628655, 7.490912463194989), c(16.550718097147623, -3.822796035789772)},
     {c(0, 0), c(1.4142135623730951, -1.4142135623730951), c(1.4142135623730951, -1.414213562373095), c(0, 0)}},
    {Fwd, {Periodic}, C64, kOddC, kEvenC,
     {c(-3.8227952, 16.550716), c(7.490912, 5.2370105), c(5.2370105, 7.490912), c(16.550718, -3.822796)},
     {c(5.61958e-08, 0), c(1.4142135, -1.4142135), c(1.4142135, -1.4142135), c(-1.123916e-07, 0)},
     Paths::Scalar},
    {Fwd, {Periodic}, C64, kOddC, kEvenC,
     {c(-3.8227952, 16.550716), c(7.490912, 5.2370105), c(5.2370105, 7.490912), c(16.550718, -3.822796)},
     {c(5.61958e-08, 0), c(1.4142135, -1.4142135), c(1.4142135, -1.4142135), c(0, 0)}, Paths::Vector},
    // inverse of the forward results above
    {Inv, {Symmetric}, F64, kSymS, kSymD, {0.9999999999999992, 3.0, 5.0, 7.0},
     {1.9999999999999993, 3.9999999999999996, 6.0, 8.0}},
    // d[3] is the leftover of the second step undone on the vector path.
    {Inv, {Periodic}, F64, kPerS, kPerD, {0.9999999999999992, 3.0, 4.999999999999999, 6.999999999999998},
     {1.9999999999999984, 3.9999999999999996, 6.0, 7.999999999999998}, Paths::Scalar},
    {Inv, {Periodic}, F64, kPerS, kPerD, {0.9999999999999992, 3.0, 4.999999999999998, 6.999999999999997},
     {1.9999999999999984, 3.9999999999999996, 6.0, 7.999999999999997}, Paths::Vector},
    {Inv, {Antireflect}, F64, kArfS, kArfD, {0.9999999999999996, 3.0000000000000004, 5.0, 7.0},
     {1.9999999999999984, 4.0, 6.0, 8.0}},
    {Inv, {Symmetric}, F64, {1.6235834608650483, 4.626577572216667, 9.225533785793234, 23.301378148787943},
     {1.2727922061357857, 1.4142135623730951, 1.0606601717798214},
     {1.0000000000000004, 2.9999999999999996, 4.999999999999999, 6.999999999999999}, {2.000000000000001, 4.0, 5.999999999999999},
     Paths::Scalar},
    {Inv, {Symmetric}, F64, {1.6235834608650483, 4.626577572216667, 9.225533785793234, 23.301378148787943},
     {1.2727922061357857, 1.4142135623730951, 1.0606601717798214},
     {1.0000000000000002, 2.9999999999999996, 4.999999999999999, 6.999999999999999}, {2.000000000000001, 4.0, 5.999999999999999},
     Paths::Vector},
    {Inv, {Symmetric}, F32, {1.6235838, 4.626578, 9.225534, 23.301378}, {1.2727921, 1.4142135, 1.0606601},
     {1.0000005, 3.0000002, 5, 7}, {1.9999998, 4.0000005, 6}, Paths::Scalar},
    {Inv, {Symmetric}, F32, {1.6235838, 4.626578, 9.225534, 23.301378}, {1.2727921, 1.4142135, 1.0606601},
     {1.0000002, 3, 5, 7}, {1.9999998, 4, 6}, Paths::Vector},
    {Inv, {Periodic}, C128, kOddC, kEvenC,
     {c(2.9665339179466867, -2.966533917946684), c(-1.6186116163098307, 1.6186116163098345),
      c(0.9225533785793232, -0.9225533785793236), c(-5.098902804962371, 5.098902804962371)},
     {c(0.5579514445300097, 12.169970616827847), c(5.872300846885155, 6.855621214472701),
      c(6.159562976742192, 6.568359084615665), c(12.86602885455835, -0.13810679320049743)}},
    {Inv, {Periodic}, C64, kOddC, kEvenC,
     {c(2.9665334, -2.9665327), c(-1.618612, 1.6186113), c(0.9225521, -0.92255306), c(-5.098903, 5.0989027)},
     {c(0.55795115, 12.1699705), c(5.8723, 6.855622), c(6.1595616, 6.5683584), c(12.866027, -0.1381063)},
     Paths::Scalar},
    {Inv, {Periodic}, C64, kOddC, kEvenC,
     {c(2.9665334, -2.9665327), c(-1.618612, 1.6186113), c(0.9225521, -0.9225531), c(-5.098903, 5.0989027)},
     {c(0.55795115, 12.1699705), c(5.8723, 6.855622), c(6.1595616, 6.5683584), c(12.866027, -0.13810642)},
     Paths::Vector},
    {Inv, {Periodic}, F32, kOdd, kEven, {2.9665334, -1.618612, 0.9225521, -5.098903},
     {0.55795115, 5.8723, 6.1595616, 12.866027}, Paths::Scalar},
};

TEST(LwtBior5_5, WorkedValues) { check_worked<W>(kWorked); }

// On one sample per half the taps of each step fold onto that sample.
const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, all_but({Zero, Antisymmetric}), {"1/6*S0 - 3*D0", "1/6*S0 + 3*D0"}},
    {AdjF, 1, 1, {Zero}, {"109/240*S0 - 141/80*D0", "11/48*S0 + 21/16*D0"}},
    {AdjF, 1, 1, {Antisymmetric}, {"2/3*S0 - 3/4*D0", "2/3*S0 + 3/4*D0"}},
    {AdjI, 1, 1, all_but({Zero, Antisymmetric}), {"3*S0 + 3*D0", "-1/6*S0 + 1/6*D0"}},
    {AdjI, 1, 1, {Zero}, {"21/16*S0 + 141/80*D0", "-11/48*S0 + 109/240*D0"}},
    {AdjI, 1, 1, {Antisymmetric}, {"3/4*S0 + 3/4*D0", "-2/3*S0 + 2/3*D0"}},
};

TEST(LwtBior5_5, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

// Inverse undoes forward and both adjoints are transposes, for every element
// type, boundary condition, lane length up to 40 and path.
TEST(LwtBior5_5, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

// Forward and inverse agree bit for bit with a plain per-element evaluation of
// the steps.
TEST(LwtBior5_5, MatchesStepModel) { expect_matches_model<W>(); }

}  // namespace
