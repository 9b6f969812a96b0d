// Bior6_8 lifting: known results of the four operations on short halves.
#include <gtest/gtest.h>

#include "lifting_forms.hpp"

namespace {

using namespace vorl::testing;
using enum vorl::boundarys::BoundaryCondition;
using W = vorl::bior::Bior6_8;
constexpr auto Fwd = Op::Forward, Inv = Op::Inverse, AdjF = Op::AdjointForward, AdjI = Op::AdjointInverse;

const Lane kOnes8{1, 1, 1, 1, 1, 1, 1, 1};
const Lane kZeros8{0, 0, 0, 0, 0, 0, 0, 0};

const WorkedCase kWorked[] = {
    // forward
    {Fwd, ALL_MODES, F64, {1}, {}, {5.656854249492381}, {}},
    {Fwd, {Zero}, F64, {1}, {0}, {4.214223729770255}, {-0.28725820148602826}},
    {Fwd, all_but({Zero, Antisymmetric}), F64, {1}, {0}, {0.9428090415820626}, {-0.4714045207910316}},
    {Fwd, {Antisymmetric}, F64, {1}, {0}, {5.656854249492381}, {-0.05892556509887894}},
    {Fwd, all_but({Zero, Antisymmetric}), F64, {1, 0}, {0}, {3.181949088371411, -2.474905161120969},
     {-0.3535376771092473}},
    {Fwd, {Antisymmetric}, F64, {1, 0}, {0}, {5.656854249492381, 7.359808400080196e-17}, {-0.2651650429449553}},
    {Fwd, {Zero}, F64, {1, 0}, {0}, {4.0624896860888775, -1.5943645634035024}, {-0.30935136002710134}},
    {Fwd, {Periodic}, F64, kOnes8, kOnes8,
     {1.6501043845769285, 1.6501043845769285, 1.6501043845769285, 1.6501043845769285, 1.6501043845769285,
      1.6501043845769285, 1.6501043845769285, 1.6501043845769285},
     {0.23560797949135764, 0.23560797949135764, 0.23560797949135764, 0.23560797949135764, 0.23560797949135764,
      0.23560797949135764, 0.23560797949135764, 0.23560797949135764}},
    // A skipped tap adds nothing, not even a zero.
    {Fwd, {Zero}, F64, {0.0}, {-0.0}, {0.0}, {-0.0}},
    {Fwd, {Symmetric}, F64, {0.0}, {-0.0}, {0.0}, {0.0}},
    {Fwd, {Zero}, C64, {c(0, 0)}, {c(-0.0, -0.0)}, {c(0, 0)}, {c(-0.0, -0.0)}},
    // inverse
    {Inv, ALL_MODES, F64, {1}, {}, {0.17677669529663687}, {}},
    {Inv, ALL_MODES, F32, {1}, {}, {0.1767766922712326}, {}},
    {Inv, {Zero}, F32, {1}, {0}, {0.3093356490135193}, {0.28725820779800415}},
    {Inv, all_but({Zero, Antisymmetric}), F32, {1}, {0}, {0.7070124745368958}, {0.4714045524597168}},
    {Inv, {Antisymmetric}, F32, {1}, {0}, {0.1767766922712326}, {0.0589255653321743}},
    {Inv, {Periodic}, F32, kOnes8, kZeros8,
     {0.7070124745368958, 0.7070124745368958, 0.7070124745368958, 0.7070124745368958, 0.7070124745368958,
      0.7070124745368958, 0.7070124745368958, 0.7070124745368958},
     {0.4714045524597168, 0.4714045524597168, 0.4714045524597168, 0.4714045524597168, 0.4714045524597168,
      0.4714045524597168, 0.4714045524597168, 0.4714045524597168}},
    // adjoints
    {AdjF, ALL_MODES, F64, {1}, {}, {5.656854249492381}, {}},
    {AdjF, ALL_MODES, F32, {1}, {}, {5.656854}, {}},
    {AdjI, ALL_MODES, F64, {1}, {}, {0.17677669529663687}, {}},
    {AdjI, ALL_MODES, F32, {1}, {}, {0.17677669}, {}},
};

TEST(LwtBior6_8, WorkedValues) { check_worked<W>(kWorked); }

// Inverse undoes forward and both adjoints are transposes, for every element
// type, boundary condition, lane length up to 40 and path.
TEST(LwtBior6_8, Properties) { expect_lifting_properties<W>(Orthogonal::No); }

// Forward and inverse agree bit for bit with a plain per-element evaluation of
// the steps.
TEST(LwtBior6_8, MatchesStepModel) { expect_matches_model<W>(); }

}  // namespace
