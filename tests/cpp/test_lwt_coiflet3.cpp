// Coiflet3 lifting: its worked values on both paths and the generic
// properties of a lifting definition.
#include "lifting_worked_values.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::coiflet::Coiflet3;

TEST(LiftingCoiflet3, WorkedValues) {
  expect_worked_table<W>({
      {LiftingOp::Forward, Elem::F64, ALL_BCS, {1.5}, {}, {1.763798516838001}, {}},
      {LiftingOp::Inverse, Elem::F64, ALL_BCS, {1.5}, {}, {1.2756559088356774}, {}},
      {LiftingOp::Inverse, Elem::F32, ALL_BCS, {2}, {}, {1.7008746f}, {}},
      {LiftingOp::Forward, Elem::F64, SAME_ON_ONE, {1}, {0}, {0.7071067811865476}, {-0.7071067811865471}},
      {LiftingOp::Forward, Elem::F64, {B::Antisymmetric}, {1}, {0}, {0.998698149038038}, {-0.05100987265223345}},
      {LiftingOp::Forward, Elem::F64, {B::Zero}, {1}, {0}, {1.1360923842077832}, {-0.4706151982946084}},
      {LiftingOp::AdjointForward, Elem::F64, {B::Zero}, {1}, {0}, {1.136092384}, {0.654755595}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Zero}, {0}, {1}, {-0.470615198}, {0.608983983}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Antisymmetric}, {1}, {0}, {0.998698149}, {0.051009873}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Antisymmetric}, {0}, {1}, {-0.051009873}, {0.998698149}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Zero}, {1, 0}, {0}, {ANY, ANY}, {0.675752372}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Zero}, {0, 1}, {0}, {ANY, ANY}, {0.276999051}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Zero}, {0, 0}, {1}, {ANY, ANY}, {0.783301209}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {1}, {0}, {0.608983983}, {-0.654755595}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {0}, {1}, {0.470615198}, {1.136092384}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Antisymmetric}, {1}, {0}, {0.998698149}, {-0.051009873}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Antisymmetric}, {0}, {1}, {0.051009873}, {0.998698149}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {1, 0}, {0}, {ANY, ANY}, {-0.461878466}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {0, 1}, {0}, {ANY, ANY}, {-0.342812156}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Zero}, {0, 0}, {1}, {ANY, ANY}, {0.740394542}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Periodic, B::Reflect}, {1, 0}, {0, 0}, {0.852902465, -0.145795684}, {0.379058327, 0.328048454}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Periodic, B::Reflect}, {0, 1}, {0, 0}, {-0.145795684, 0.852902465}, {0.328048454, 0.379058327}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Periodic, B::Reflect}, {0, 0}, {1, 0}, {-0.379058327, -0.328048454}, {0.852902465, -0.145795684}, Paths::Both, 1e-08},
      {LiftingOp::AdjointForward, Elem::F64, {B::Periodic, B::Reflect}, {0, 0}, {0, 1}, {-0.328048454, -0.379058327}, {-0.145795684, 0.852902465}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Periodic, B::Reflect}, {1, 0}, {0, 0}, {0.852902465, -0.145795684}, {-0.379058327, -0.328048454}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Periodic, B::Reflect}, {0, 1}, {0, 0}, {-0.145795684, 0.852902465}, {-0.328048454, -0.379058327}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Periodic, B::Reflect}, {0, 0}, {1, 0}, {0.379058327, 0.328048454}, {0.852902465, -0.145795684}, Paths::Both, 1e-08},
      {LiftingOp::AdjointInverse, Elem::F64, {B::Periodic, B::Reflect}, {0, 0}, {0, 1}, {0.328048454, 0.379058327}, {-0.145795684, 0.852902465}, Paths::Both, 1e-08},
  });
}

TEST(LiftingCoiflet3, Properties) { expect_lifting_properties<W>(Orthogonal::Yes); }

}  // namespace
