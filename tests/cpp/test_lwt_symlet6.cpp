// Symlet6 lifting: its worked values on both paths and the order of the
// one-element adjoint updates.
#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::symlet::Symlet6;

// With {1} and an empty detail half no lifting step has a neighbour to act on, so those rows show
// the bare scaling. Forward multiplies by -0.40795359666816766 and Inverse by its reciprocal,
// -2.451259182826637.
TEST(LiftingSymlet6, WorkedValues) {
  // The last two rows state one case twice because the two paths round differently: the detail
  // half ends in ...471 on the scalar path and ...472 on the vector path. Both are 1/sqrt(2) to
  // within rounding.
  check_worked<W>({
      {Op::Forward, ALL_MODES, F64, {1}, {}, {-0.40795359666816766}, {}},
      {Op::Forward, ALL_MODES, F32, {1}, {}, {-0.4079536f}, {}},
      {Op::Inverse, ALL_MODES, F64, {1}, {}, {-2.451259182826637}, {}},
      {Op::Inverse, ALL_MODES, F32, {1}, {}, {-2.4512591f}, {}},
      {Op::AdjointInverse, ALL_MODES, F32, {1}, {}, {-2.4512591f}, {}},
      {Op::Inverse, ALL_MODES, C64, {c(1, 2)}, {}, {c(-2.4512591f, -4.9025182f)}, {}},
      {Op::Forward, SAME_ON_ONE, F64, {1}, {1}, {ANY}, {-0.0}},
      {Op::Inverse, {B::Zero}, F64, {1}, {0}, {-2.4828965138198367}, {-0.4158658657246026}},
      {Op::Inverse, {B::Antisymmetric}, F64, {1}, {0}, {0.2636927362987468}, {0.9646067285807621}},
      {Op::Inverse, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865479}, {0.7071067811865471}, Paths::Scalar},
      {Op::Inverse, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865479}, {0.7071067811865472}, Paths::Vector},
  });
}


// One-element halves: the adjoints apply their updates in the stated order,
// each product and sum rounded separately.
TEST(LiftingSymlet6, OneSampleAdjointsFollowTheStatedOrder) {
  // AdjointForward scales first and then updates, while AdjointInverse updates first and scales
  // last. Under Zero the second list is the first one reversed with its signs flipped. The other
  // rules add the terms that reach past the single element, giving 14 steps instead of 3.
  // Antisymmetric keeps the magnitudes and order of SAME_ON_ONE but flips seven signs, so merging
  // or reordering updates would change the rounding these lists fix.
  expect_one_sample_sequences<W>({
      {Op::AdjointForward, {B::Zero}, -0.40795359666816766, -2.451259182826637,
       {{'s', 0.05987991718415274}, {'d', 0.2155407618211087}, {'s', -0.2266091476054093}},
       1, 1},
      {Op::AdjointInverse, {B::Zero}, 1, 1,
       {{'s', 0.2266091476054093}, {'d', -0.2155407618211087}, {'s', -0.05987991718415274}},
       -2.451259182826637, -0.40795359666816766},
      {Op::AdjointInverse, SAME_ON_ONE, 1, 1,
       {{'s', 0.2266091476054093}, {'d', -0.2155407618211087}, {'d', -0.7140092249163419},
        {'s', 1.9654129666303928}, {'s', -0.05987991718415274}, {'d', -0.6846326880139335},
        {'d', -0.30766475890959816}, {'s', 2.363736962679908}, {'s', -0.9571249497625021},
        {'d', -0.37446089336163557}, {'d', -1.5187695056674533}, {'s', -0.084278923571949},
        {'s', -0.16233894967124843}, {'s', 0.6584277576474846}},
       -2.451259182826637, -0.40795359666816766},
      {Op::AdjointInverse, {B::Antisymmetric}, 1, 1,
       {{'s', 0.2266091476054093}, {'d', -0.2155407618211087}, {'d', 0.7140092249163419},
        {'s', -1.9654129666303928}, {'s', -0.05987991718415274}, {'d', 0.6846326880139335},
        {'d', -0.30766475890959816}, {'s', 2.363736962679908}, {'s', 0.9571249497625021},
        {'d', -0.37446089336163557}, {'d', 1.5187695056674533}, {'s', 0.084278923571949},
        {'s', -0.16233894967124843}, {'s', -0.6584277576474846}},
       -2.451259182826637, -0.40795359666816766},
  });
}

}  // namespace
