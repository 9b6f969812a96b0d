// Bior2_8 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior2_8;
// Forward takes a predict off d, adds an update of the new d to s, then scales s by sqrt(2) and d
// by 1/sqrt(2). Inverse undoes the scaling first and then the two steps, last one first. The
// adjoints are the transposes, so AdjF scales its inputs first and AdjI its results last. For
// {0.25}, {-0.125} under Symmetric, AdjF scales to 0.35355 and -0.08839, then s = 1/2*0.35355 +
// 0.08839 = 0.26517.
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

// Fields are operation, boundary conditions, element type, input s and d, then expected s and d. s
// may be one longer than d, and with an empty d it is just scaled. Boundary conditions differ by
// the value read past an end: for {1, 2}, {3, 5} the predict d[1] = 5 - (2 + s[2])/2 sees s[2] as
// 0 under Zero, 1 under Periodic, 2 under Symmetric, -2 under Antisymmetric and 3 under Smooth.
// That leaves 4, 3.5, 3, 5 and 2.5 before the scaling by 1/sqrt(2), while d[0] has both neighbours
// and is the same in these rows.
const WorkedCase kWorked[] = {
    // forward
    {Fwd, {Zero}, F64, {1}, {3}, {2.5706421635628867}, {1.7677669529663687}},
    {Fwd, {Antisymmetric}, F64, {1}, {3}, {1.4142135623730951}, {2.1213203435596424}},
    {Fwd, all_but({Zero, Antisymmetric}), F64, {1}, {3}, {2.8284271247461903}, {1.414213562373095}},
    {Fwd, {Zero}, F64, {1, 2}, {3}, {2.10807072308697, 3.5222842854600653}, {1.0606601717798212}},
    {Fwd, {Antisymmetric}, F64, {1, 2}, {3}, {1.4142135623730951, 2.8284271247461903}, {1.0606601717798212}},
    {Fwd, all_but({Zero, Antisymmetric}), F64, {1, 2}, {3}, {2.4748737341529163, 3.8890872965260117},
     {1.0606601717798212}},
    {Fwd, {Zero}, F64, {1, 2}, {3, 5}, {1.5684184286560257, 5.372570047363731},
     {1.0606601717798212, 2.82842712474619}},
    {Fwd, {Periodic, Reflect}, F64, {1, 2}, {3, 5}, {3.1819805153394642, 4.59619407771256},
     {1.0606601717798212, 2.474873734152916}},
    {Fwd, {Constant}, F64, {1, 2}, {3, 5}, {2.3113466593289522, 4.419417382415922},
     {1.0606601717798212, 2.1213203435596424}},
    {Fwd, {Symmetric}, F64, {1, 2}, {3, 5}, {2.1568828428087707, 4.419417382415922},
     {1.0606601717798212, 2.1213203435596424}},
    {Fwd, {Antisymmetric}, F64, {1, 2}, {3, 5}, {1.4142135623730951, 6.5044846927604345},
     {1.0606601717798212, 3.5355339059327373}},
    {Fwd, {Smooth, Antireflect}, F64, {1, 2}, {3, 5}, {2.121320343559643, 4.242640687119286},
     {1.0606601717798212, 1.7677669529663687}},
    // Smooth and Antireflect agree in exact arithmetic here but round differently.
    {Fwd, {Smooth}, F64, {0.1, 0.6}, {0, 0}, {0.07071067811865482, 0.42426406871192845},
     {-0.2474873734152916, -0.6010407640085654}},
    {Fwd, {Antireflect}, F64, {0.1, 0.6}, {0, 0}, {0.07071067811865475, 0.42426406871192845},
     {-0.2474873734152916, -0.6010407640085652}},
    {Fwd, ALL_MODES, F32, {1}, {}, {1.4142135}, {}},
    {Fwd, {Zero}, F32, {1}, {1}, {1.6454992}, {0.35355338}},
    {Fwd, {Antisymmetric}, F32, {1}, {1}, {1.4142135}, {0.70710677}},
    {Fwd, all_but({Zero, Antisymmetric}), F32, {1}, {1}, {1.4142135}, {0}},
    {Fwd, {Zero}, F32, {1, 2}, {3}, {2.1080706, 3.5222843}, {1.0606601}},
    {Fwd, {Antisymmetric}, F32, {1, 2}, {3}, {1.4142135, 2.828427}, {1.0606601}},
    {Fwd, all_but({Zero, Antisymmetric}), F32, {1, 2}, {3}, {2.4748738, 3.8890872}, {1.0606601}},
    // Zero imaginary parts stay +0.
    {Fwd, {Symmetric}, C128, {c(1, 0), c(2, 0)}, {c(3, 0), c(5, 0)}, {c(2.1568828428087707, 0), c(4.419417382415922, 0)},
     {c(1.0606601717798212, 0), c(2.1213203435596424, 0)}},
    // inverse
    {Inv, {Zero}, F64, {1}, {3}, {-0.6806075402412022}, {3.9023369169986846}},
    {Inv, {Antisymmetric}, F64, {1}, {3}, {0.7071067811865474}, {4.242640687119286}},
    {Inv, all_but({Zero, Antisymmetric}), F64, {1}, {3}, {-1.4142135623730951}, {2.8284271247461907}},
    {Inv, {Zero}, F64, {1, 2}, {3}, {-0.6806075402412022, 0.02649924094534528}, {3.9155865374713574}},
    {Inv, {Antisymmetric}, F64, {1, 2}, {3}, {0.7071067811865474, 1.414213562373095}, {5.303300858899107}},
    {Inv, all_but({Zero, Antisymmetric}), F64, {1, 2}, {3}, {-1.4142135623730951, -0.7071067811865478},
     {3.1819805153394642}},
    {Inv, {Zero}, F64, {1, 2}, {3, 5}, {-0.0060421722025219005, -2.2863579614342373},
     {3.096440620300906, 5.927888831148357}},
    {Inv, {Periodic, Reflect}, F64, {1, 2}, {3, 5}, {-2.121320343559643, -1.4142135623730947},
     {2.474873734152917, 5.303300858899107}},
    {Inv, {Constant}, F64, {1, 2}, {3, 5}, {-1.1961774626078097, -1.4142135623730951},
     {2.9374451746288335, 5.65685424949238}},
    {Inv, {Symmetric}, F64, {1, 2}, {3, 5}, {-0.9902257072475678, -1.4142135623730951},
     {3.0404210523089543, 5.65685424949238}},
    {Inv, {Antisymmetric}, F64, {1, 2}, {3, 5}, {0.7071067811865475, -3.110164982875205},
     {3.0411115862749574, 7.0710678118654755}},
    {Inv, {Smooth, Antireflect}, F64, {1, 2}, {3, 5}, {-0.7071067811865478, -1.414213562373095},
     {3.1819805153394642, 5.303300858899107}},
    {Inv, {Zero}, F32, {1}, {3}, {-0.6806075}, {3.9023368}},
    // The taps cancel in exact arithmetic; the roundings leave s[0] one ulp below Kd.
    {Inv, {Antisymmetric}, F32, {1}, {3}, {0.7071067}, {4.2426405}},
    {Inv, all_but({Zero, Antisymmetric}), F32, {1}, {3}, {-1.4142137}, {2.8284268}},
    {Inv, {Zero}, F32, {1, 2}, {3, 5}, {-0.006042123, -2.2863579}, {3.0964403, 5.927889}},
    {Inv, {Periodic, Reflect}, F32, {1, 2}, {3, 5}, {-2.1213202, -1.4142134}, {2.4748735, 5.303301}},
    {Inv, {Constant}, F32, {1, 2}, {3, 5}, {-1.1961775, -1.4142134}, {2.9374452, 5.6568546}},
    {Inv, {Symmetric}, F32, {1, 2}, {3, 5}, {-0.9902257, -1.4142134}, {3.040421, 5.6568546}},
    {Inv, {Antisymmetric}, F32, {1, 2}, {3, 5}, {0.7071067, -3.1101649}, {3.0411115, 7.071068}},
    {Inv, {Smooth, Antireflect}, F32, {1, 2}, {3, 5}, {-0.70710665, -1.4142133}, {3.1819806, 5.3033013}},
    {Inv, {Smooth}, F64, {0, 0}, {0.1, 0.6}, {0.10606601717798209, -0.24748737341529162},
     {0.07071067811865477, 0.42426406871192857}},
    {Inv, {Antireflect}, F64, {0, 0}, {0.1, 0.6}, {0.10606601717798211, -0.24748737341529167},
     {0.07071067811865474, 0.4242640687119285}},
    // Skipped taps add nothing, not even a zero.
    {Inv, {Zero}, F64, {-0.0}, {0.0}, {-0.0}, {0.0}},
    // Reflections at the start carry no term of the last sample.
    {Inv, {Antireflect}, F64, {0.5, 0.25, 0.125, 0.0625, 0.03125, 0.015625}, {1, 2, 3, 4, 5, kInf},
     {-5.551115123125783e-17, -0.8838834764831847, kInf, kNaN, kNaN, kNaN},
     {0.9722718241315028, kInf, kNaN, kNaN, kNaN, kNaN}},
    // adjoint forward
    {AdjF, all_but({Zero, Antisymmetric}), F64, {0.25}, {-0.125}, {0.2651650429449553}, {0.08838834764831846}},
    {AdjF, {Zero}, F64, {0.25}, {-0.125}, {0.33992613435794344}, {0.027254512470660713}},
    {AdjF, {Antisymmetric}, F64, {0.25}, {-0.125}, {0.3535533905932738}, {-0.08838834764831842}},
    {AdjF, {Symmetric}, F64, {0.25, 0.5}, {-0.125}, {0.13258252147247768, 0.48613591206575146},
     {0.4419417382415922}},
    {AdjF, {Zero}, F64, {0.25, 0.5}, {-0.125}, {0.22428327423896427, 0.5778366648322381},
     {0.25854023270861903}},
    // adjoint inverse
    {AdjI, all_but({Zero, Antisymmetric}), F64, {0.25}, {-0.125}, {0.08838834764831843}, {-0.26516504294495535}},
    {AdjI, {Zero}, F64, {0.25}, {-0.125}, {0.13258252147247765}, {-0.26350884038587125}},
    {AdjI, {Antisymmetric}, F64, {0.25}, {-0.125}, {0.17677669529663687}, {-0.1767766952966369}},
    {AdjI, {Symmetric}, F64, {0.25, 0.5}, {-0.125}, {0.13258252147247765, 0.3093592167691145},
     {-0.6187184335382291}},
    {AdjI, {Zero}, F64, {0.25, 0.5}, {-0.125}, {0.13258252147247765, 0.3093592167691145},
     {-0.46588384559408474}},
};

// Expected values carry full precision, and some rows differ just in the last digits, such as
// 0.07071067811865482 for Smooth against 0.07071067811865475 for Antireflect. Reordering additions
// in a lifting step can therefore change these digits while the algebra stays the same.
TEST(LwtBior2_8, WorkedValues) { check_worked<W>(kWorked); }

// s[4] is the one interior position of the update on nine-element halves, a
// vector leftover in both precisions; twelve f32 elements fill whole vectors.
const Lane kFall9S{0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
// Sevenths, apart from 7/7, have no exact binary form, so the products and sums of the update
// round, and the order of the additions can show in the last digit.
const Lane kRise9D{1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7, 5.0 / 7, 6.0 / 7, 7.0 / 7, 8.0 / 7, 9.0 / 7};
// Twelve elements for the f32 row that leaves no vector leftover. Changing the length would bring
// leftovers back and with them possible differences between the paths.
const Lane kFallS{1.2, 1.1, 1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1};
// The same rising sevenths as kRise9D, extended to match the twelve elements of kFallS.
const Lane kRiseD{1.0 / 7, 2.0 / 7, 3.0 / 7, 4.0 / 7,  5.0 / 7,  6.0 / 7,
                  7.0 / 7, 8.0 / 7, 9.0 / 7, 10.0 / 7, 11.0 / 7, 12.0 / 7};
// Each inner entry names one element whose rounding depends on the path: true for s or false for
// d, the index, the scalar result, then the vector result. The two differ in the last place, as
// 0.8081220356417687 and 0.8081220356417688 do for s[4]. An empty list means that no element
// differs between the paths.
const PathCase kPaths[] = {
    {Fwd, Symmetric, F64, kFall9S, kRise9D, {{true, 4, 0.8081220356417687, 0.8081220356417688}}},
    {Inv, Symmetric, F64, kFall9S, kRise9D, {{true, 4, -0.10101525445522112, -0.1010152544552211}}},
    {Inv, Symmetric, F32, kFall9S, kRise9D, {{true, 4, -0.10101528, -0.101015285}}},
    {Inv, Symmetric, F32, kFallS, kRiseD, {}},
};

// The scalar and vector paths compute the same sums but may group or round them differently, so
// kPaths pins both results where they part.
TEST(LwtBior2_8, PathRoundings) { check_paths<W>(kPaths); }

// Fields are operation, length of s, length of d, boundary conditions, then one form per output, s
// before d. The forms leave out the scaling. Under Zero the predict gives d = D0 - 1/2*S0, as s[1]
// is skipped. The update then adds 5359/16384 of that d to s, which leaves 1 - 5359/32768 =
// 27409/32768 of S0. Under Antisymmetric the mirrored sample has the opposite sign, the taps
// cancel in pairs and both halves pass through. Under the other conditions the update taps on d[0]
// sum to 1/2.
const FormulaCase kFormulas[] = {
    {Fwd, 1, 1, {Zero}, {"27409/32768*S0 + 5359/16384*D0", "-1/2*S0 + D0"}},
    {Fwd, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {Fwd, 1, 1, all_but({Zero, Antisymmetric}), {"1/2*S0 + 1/2*D0", "-S0 + D0"}},
    {Inv, 1, 1, {Zero}, {"S0 - 5359/16384*D0", "1/2*S0 + 27409/32768*D0"}},
    {Inv, 1, 1, {Antisymmetric}, {"S0", "D0"}},
    {Inv, 1, 1, all_but({Zero, Antisymmetric}), {"S0 - 1/2*D0", "S0 + 1/2*D0"}},
};

// The forms tie up with kWorked once scaled: for {1}, {3} under Zero, s = 27409/32768 +
// 3*5359/16384 = 1.81772, and times sqrt(2) that is the 2.57064 expected there. For Inverse the
// scaling goes on the inputs instead, so S0 and D0 stand for s/sqrt(2) and d*sqrt(2).
TEST(LwtBior2_8, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

// Forward then inverse reproduces these lanes exactly, except that under Zero
// s[0] comes back one ulp low.
TEST(LwtBior2_8, RoundTripOfShortLane) {
  // Each row gives the boundary conditions, element type, s and d going in, then s and d expected
  // back. The inverse has to take off the update before the predict, because the update was
  // computed from the predicted d. It must also extend the halves in the same way as forward did.
  check_round_trips<W>({
      {{Zero}, F64, {1, 2, 3}, {4, 5, 6}, {0.9999999999999998, 2, 3}, {4, 5, 6}},
      {all_but({Zero}), F64, {1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {4, 5, 6}},
  });
}

// Inverse undoes forward and both adjoints are transposes, for every element
// type, boundary condition, lane length up to 40 and path.
TEST(LwtBior2_8, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

// Forward and inverse agree bit for bit with a plain per-element evaluation of
// the steps.
TEST(LwtBior2_8, MatchesStepModel) { expect_matches_model<W>(); }

}  // namespace
