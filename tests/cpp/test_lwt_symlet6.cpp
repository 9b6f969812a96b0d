// Symlet6 lifting: its worked values on both paths and the generic
// properties of a lifting definition.
#include "lifting_worked_values.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::symlet::Symlet6;

TEST(LiftingSymlet6, WorkedValues) {
  expect_worked_table<W>({
      {LiftingOp::Forward, Elem::F64, ALL_BCS, {1}, {}, {-0.40795359666816766}, {}},
      {LiftingOp::Forward, Elem::F32, ALL_BCS, {1}, {}, {-0.4079536f}, {}},
      {LiftingOp::Inverse, Elem::F64, ALL_BCS, {1}, {}, {-2.451259182826637}, {}},
      {LiftingOp::Inverse, Elem::F32, ALL_BCS, {1}, {}, {-2.4512591f}, {}},
      {LiftingOp::AdjointInverse, Elem::F32, ALL_BCS, {1}, {}, {-2.4512591f}, {}},
      {LiftingOp::Inverse, Elem::C64, ALL_BCS, {V{1, 2}}, {}, {V{-2.4512591f, -4.9025182f}}, {}},
      {LiftingOp::Forward, Elem::F64, SAME_ON_ONE, {1}, {1}, {ANY}, {-0.0}},
      {LiftingOp::Inverse, Elem::F64, {B::Zero}, {1}, {0}, {-2.4828965138198367}, {-0.4158658657246026}},
      {LiftingOp::Inverse, Elem::F64, {B::Antisymmetric}, {1}, {0}, {0.2636927362987468}, {0.9646067285807621}},
      {LiftingOp::Inverse, Elem::F64, SAME_ON_ONE, {1}, {0}, {0.7071067811865479}, {0.7071067811865471}, Paths::Scalar},
      {LiftingOp::Inverse, Elem::F64, SAME_ON_ONE, {1}, {0}, {0.7071067811865479}, {0.7071067811865472}, Paths::Vector},
  });
}

// The steps carry intermediate values well above the data (coefficients up to
// 2.4), so rounding relative to the data is a few times that of the short
// factorisations; the bounds are widened by that factor and no more.
TEST(LiftingSymlet6, Properties) {
  expect_lifting_properties<W>(Orthogonal::Yes, 40,
                               PropertyTolerance{.dot_single = 1e-5});
}

}  // namespace
