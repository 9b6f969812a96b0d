// Coiflet2 lifting: its worked values on both paths, the order of the
// one-element adjoint updates and the generic properties of a lifting
// definition.
#include "lifting_worked_values.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::coiflet::Coiflet2;

TEST(LiftingCoiflet2, WorkedValues) {
  expect_worked_table<W>({
      {LiftingOp::Inverse, Elem::F64, ALL_BCS, {1}, {}, {1.732151066496866}, {}},
      {LiftingOp::Inverse, Elem::C128, ALL_BCS, {V{1, 2}}, {}, {V{1.732151066496866, 3.464302132993732}}, {}},
      {LiftingOp::AdjointInverse, Elem::C128, ALL_BCS, {V{1, 2}}, {}, {V{1.732151066496866, 3.464302132993732}}, {}},
      {LiftingOp::AdjointInverse, Elem::F32, ALL_BCS, {1.5}, {}, {2.598226547241211f}, {}},
      {LiftingOp::Forward, Elem::C128, ALL_BCS, {V{1, 2}}, {}, {V{0.5773168514813308, 1.1546337029626617}}, {}},
      {LiftingOp::Inverse, Elem::C128, {B::Zero}, {1}, {0}, {1.7739885329664793}, {0.6135390631062512}},
      {LiftingOp::Inverse, Elem::C128, {B::Antisymmetric}, {1}, {0}, {0.9984755065323824}, {0.05519658372492464}},
      {LiftingOp::Inverse, Elem::C128, SAME_ON_ONE, {1}, {0}, {0.7071067811865476}, {0.7071067811865475}},
      {LiftingOp::Inverse, Elem::F32, {B::Zero}, {1}, {0}, {1.7739885f}, {0.61353904f}},
      {LiftingOp::Inverse, Elem::F32, SAME_ON_ONE, {1}, {0}, {0.7071067f}, {0.7071068f}},
      {LiftingOp::Inverse, Elem::F32, {B::Antisymmetric}, {1}, {0}, {0.9984755f}, {0.0551966f}, Paths::Scalar},
      {LiftingOp::Inverse, Elem::F32, {B::Antisymmetric}, {1}, {0}, {0.9984755f}, {0.055196583f}, Paths::Vector},
      {LiftingOp::Inverse, Elem::C64, {B::Zero}, {1}, {0}, {1.7739885f}, {0.61353904f}},
      {LiftingOp::Inverse, Elem::C64, SAME_ON_ONE, {1}, {0}, {0.7071067f}, {0.7071068f}},
      {LiftingOp::Inverse, Elem::C64, {B::Antisymmetric}, {1}, {0}, {0.9984755f}, {0.0551966f}, Paths::Scalar},
      {LiftingOp::Inverse, Elem::C64, {B::Antisymmetric}, {1}, {0}, {0.9984755f}, {0.055196583f}, Paths::Vector},
      {LiftingOp::Forward, Elem::C128, {B::Zero}, {1}, {0}, {0.4237083500350754}, {-0.6135390631062512}},
      {LiftingOp::Forward, Elem::C128, {B::Antisymmetric}, {1}, {0}, {0.9984755065323823}, {-0.055196583724924524}},
      {LiftingOp::Forward, Elem::C128, SAME_ON_ONE, {1}, {0}, {0.7071067811865476}, {-0.7071067811865477}},
      {LiftingOp::Forward, Elem::F32, {B::Symmetric}, {1, 2, 3, 4, 5}, {0.5, -1, 0.25, 2, -0.75}, {f32_bits(0x3FA0F90F), f32_bits(0x3F9766BE), f32_bits(0x3FD9C247), f32_bits(0x407C2C22), f32_bits(0x4071FF5F)}, {f32_bits(0xBF133677), f32_bits(0xC025BD3E), f32_bits(0xC0152867), f32_bits(0xBFD6A2A9), f32_bits(0xC0E8D57D)}, Paths::Vector},
      {LiftingOp::Forward, Elem::F32, {B::Symmetric}, {1, 2, 3, 4, 5}, {0.5, -1, 0.25, 2, -0.75}, {f32_bits(0x3FA0F910), f32_bits(0x3F9766BF), f32_bits(0x3FD9C248), f32_bits(0x407C2C23), f32_bits(0x4071FF5F)}, {f32_bits(0xBF133677), f32_bits(0xC025BD3E), f32_bits(0xC0152867), f32_bits(0xBFD6A2A8), f32_bits(0xC0E8D57D)}, Paths::Scalar},
      {LiftingOp::Inverse, Elem::F64, {B::Zero}, {1.5}, {4}, {1.0418764660515407}, {2.6151419947996786}},
      {LiftingOp::Inverse, Elem::F64, {B::Antisymmetric}, {1.5}, {4}, {1.2769269248988746}, {4.076696901716916}},
      {LiftingOp::Inverse, Elem::F64, SAME_ON_ONE, {1.5}, {4}, {-1.7677669529663684}, {3.8890872965260113}, Paths::Scalar},
      {LiftingOp::Inverse, Elem::F64, SAME_ON_ONE, {1.5}, {4}, {-1.7677669529663684}, {3.889087296526011}, Paths::Vector},
      {LiftingOp::AdjointInverse, Elem::C128, SAME_ON_ONE, {1}, {0}, {0.7071067811865474}, {-0.7071067811865476}},
      {LiftingOp::AdjointInverse, Elem::C128, SAME_ON_ONE, {0}, {1}, {0.7071067811865477}, {0.7071067811865476}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Zero}, {1}, {0}, {1.7739885329664797}, {-0.40477658334954464}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Zero}, {0}, {1}, {0.6135390631062512}, {0.4237083500350754}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Antisymmetric}, {1}, {0}, {0.9984755065323824}, {-0.055196583724924725}},
      {LiftingOp::AdjointInverse, Elem::C128, {B::Antisymmetric}, {0}, {1}, {0.055196583724924524}, {0.9984755065323823}},
  });
}


// One-element halves: the adjoints apply their updates in the stated order,
// each product and sum rounded separately.
TEST(LiftingCoiflet2, OneSampleAdjointsFollowTheStatedOrder) {
  expect_one_sample_sequences<W>({
      {LiftingOp::AdjointForward, {B::Zero}, 0.5773168514813308, 1.732151066496866,
       {{'d', 0.4831467349857985}, {'s', -0.05251134278161462}, {'d', -0.13092196383207655},
        {'s', 0.10235638480685384}, {'d', 0.3418203790664599}, {'s', -0.3952094886200825}},
       1, 1},
      {LiftingOp::AdjointForward, {B::Periodic}, 0.5773168514813308, 1.732151066496866,
       {{'s', 0.014654934661776989}, {'d', 0.4831467349857985}, {'d', -0.1316703880347501},
        {'s', -0.05251134278161462}, {'s', -0.4287159896385271}, {'d', 1.4797286989698764},
        {'d', -0.13092196383207655}, {'s', 0.10235638480685384}, {'s', 0.4940618205495065},
        {'d', -0.486553126281547}, {'d', 0.3418203790664599}, {'s', -0.3952094886200825}},
       1, 1},
      {LiftingOp::AdjointInverse, {B::Zero}, 1, 1,
       {{'s', 0.3952094886200825}, {'d', -0.3418203790664599}, {'s', -0.10235638480685384},
        {'d', 0.13092196383207655}, {'s', 0.05251134278161462}, {'d', -0.4831467349857985}},
       1.732151066496866, 0.5773168514813308},
      {LiftingOp::AdjointInverse, SAME_ON_ONE, 1, 1,
       {{'s', 0.3952094886200825}, {'d', 0.486553126281547}, {'d', -0.3418203790664599},
        {'s', -0.10235638480685384}, {'s', -0.4940618205495065}, {'d', -1.4797286989698764},
        {'d', 0.13092196383207655}, {'s', 0.05251134278161462}, {'s', 0.4287159896385271},
        {'d', -0.4831467349857985}, {'d', 0.1316703880347501}, {'s', -0.014654934661776989}},
       1.732151066496866, 0.5773168514813308},
  });
}

TEST(LiftingCoiflet2, Properties) { expect_lifting_properties<W>(Orthogonal::Yes); }

}  // namespace
