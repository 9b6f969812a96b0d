// Bior4_6 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior4_6;
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

const Lane kS7{2, 8, 5, 7, -1, -8, -9};
const Lane kD7{2, 5, 1, 3, 4, 7, -4};

const WorkedCase kWorked[] = {
    // forward
    {Fwd, {Zero}, F64, {2}, {1}, {4.432882794752971}, {-0.2651650429449553}},
    {Fwd, {Symmetric}, F64, {2}, {1}, {2.121320343559643}, {-0.7071067811865475}},
    {Fwd, {Symmetric}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {1.2698919634785752, 1.3915985749865136, 2.016704447710266, 5.34853083367227},
     {-0.5303300858899106, -2.032931995911324, -1.3258252147247764}},
    {Fwd, {Smooth}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {1.6396729022729075, 1.067220244456845, 2.1278804162366662, 4.821653417612372},
     {-0.35355339059327373, -2.032931995911324, -1.0606601717798212}},
    {Fwd, {Antireflect}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {2.649578827551546, 0.8859550783811919, 1.9466152501610132, 5.83155934289101},
     {-0.35355339059327373, -2.032931995911324, -1.0606601717798212}},
    // inverse
    {Inv, ALL_MODES, F64, {1}, {}, {0.35355339059327373}, {}},
    {Inv, ALL_MODES, F32, {1}, {}, {0.35355338}, {}},
    {Inv, ALL_MODES, C128, {c(1, -2)}, {}, {c(0.35355339059327373, -0.7071067811865475)}, {}},
    {Inv, {Zero}, F64, {2}, {1}, {0.7295491350816283}, {2.846381007862255}},
    {Inv, {Zero}, F32, {2}, {1}, {0.7295491}, {2.846381}},
    {Inv, {Symmetric}, F64, {2}, {1}, {0.7071067811865477}, {2.121320343559643}},
    {Inv, {Symmetric}, F32, {2}, {1}, {0.7071068}, {2.1213205}},
    // Undoing the forward results above.
    {Inv, {Zero}, F64, {4.432882794752971}, {-0.2651650429449553}, {2}, {1}},
    {Inv, {Symmetric}, F64, {1.2698919634785752, 1.3915985749865136, 2.016704447710266, 5.34853083367227},
     {-0.5303300858899106, -2.032931995911324, -1.3258252147247764}, {1, 2, 3, 4}, {1, -1, 2.0000000000000004}},
    {Inv, {Symmetric}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {-0.2009453841067239, 1.7061367965006466, 1.9566279926680492, 0.6535903988213545},
     {2.5729295573252697, -0.6760327527164359, 4.820617616663368}},
    {Inv, {Smooth}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {-0.08735254669931458, 1.8993136734898428, 2.2528670640831168, 0.9733076250805066},
     {2.320194125768359, -0.24444902396488066, 4.441514469328002}},
    {Inv, {Antireflect}, F64, {1, 2, 3, 4}, {1, -1, 2},
     {-1.2353652651784506, 1.9424720463649985, 2.296025436958272, -0.17470509339863005},
     {1.767766952966369, -0.0027621358640099736, 3.8890872965260113}},
    // s[3] is the one interior output of the last update undone: fused on the
    // scalar path, a vector leftover on the other.
    {Inv, {Symmetric}, F64, kS7, kD7,
     {1.606527271904788, 2.02343715387879, 1.7237454126337102, 3.2161619466565856, -3.0000248152978086,
      -10.308463677976636, -10.118048936851451},
     {3.7489089014275065, 10.904912391111289, 2.37888951287857, 5.895088467763237, -2.9437462970686035,
      3.78826933748965, -22.29596069428833},
     Paths::Scalar},
    {Inv, {Symmetric}, F64, kS7, kD7,
     {1.606527271904788, 2.02343715387879, 1.7237454126337102, 3.2161619466565865, -3.000024815297808,
      -10.308463677976636, -10.118048936851451},
     {3.7489089014275065, 10.904912391111289, 2.37888951287857, 5.895088467763239, -2.9437462970686035,
      3.78826933748965, -22.29596069428833},
     Paths::Vector},
    // adjoint forward
    {AdjF, ALL_MODES, F64, {1}, {}, {2.8284271247461903}, {}},
    {AdjF, ALL_MODES, F32, {1}, {}, {2.828427}, {}},
    {AdjF, {Zero}, F64, {3}, {5}, {4.650055727060754}, {2.672711715412629}},
    {AdjF, {Periodic}, F64, {3}, {5}, {-1.4142135623730923}, {5.656854249492378}},
    {AdjF, {Zero}, F32, {3}, {5}, {4.650055408477783}, {2.6727118492126465}},
    {AdjF, {Periodic}, F32, {3}, {5}, {-1.4142141342163086}, {5.656854629516602}},
    {AdjF, {Periodic}, F64, {1, 0}, {0}, {1.7677669529663689, -1.0606601717798214}, {0.7071067811865477}},
    {AdjF, {Periodic}, F32, {1, 0}, {0}, {1.7677669525146484, -1.0606601238250732}, {0.7071067094802856}},
    // adjoint inverse
    {AdjI, {Periodic}, F64, {3}, {5}, {5.65685424949238}, {1.4142135623730951}},
};

TEST(LwtBior4_6, WorkedValues) { check_worked<W>(kWorked); }

// Every intermediate value is exact here, so each result is the value below
// times the scale factor, rounded once.
const NearCase kNear[] = {
    {Fwd, {Symmetric}, {1, 2, 3, 4}, {1, -1, 2}, {0.448974609375, 0.49200439453125, 0.7130126953125, 1.8909912109375},
     {-1.5, -5.75, -3.75}, true},
    // On one sample per half the Antisymmetric reflections cancel the row terms.
    {AdjF, {Antisymmetric}, {3}, {5}, {8.485281374238571}, {1.7677669529663689}},
};

TEST(LwtBior4_6, UnitResponsesOnShortHalves) { check_near<W>(kNear); }

const FormulaCase kFormulas[] = {
    {AdjF, 1, 1, {Zero}, {"3098/4096*S0 - D0", "447/8192*S0 + 5/4*D0"}},
    {AdjF, 1, 1, {Periodic}, {"1/4*S0 - 2*D0", "1/4*S0 + 2*D0"}},
    {AdjI, 1, 1, {Zero}, {"5/4*S0 + D0", "-447/8192*S0 + 1549/2048*D0"}},
    {AdjI, 1, 1, {Periodic}, {"2*S0 + 2*D0", "-1/4*S0 + 1/4*D0"}},
};

TEST(LwtBior4_6, RationalFormsOnShortHalves) { check_formulas<W>(kFormulas); }

// Inverse undoes forward and both adjoints are transposes, for every element
// type, boundary condition, lane length up to 40 and path.
TEST(LwtBior4_6, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

// Forward and inverse agree bit for bit with a plain per-element evaluation of
// the steps.
TEST(LwtBior4_6, MatchesStepModel) { expect_matches_model<W>(); }

}  // namespace
