// Coiflet2 lifting: its worked values on both paths and the order of the
// one-element adjoint updates.
#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;
using W = vorl::coiflet::Coiflet2;

// Pins Coiflet2 lifting by its results and by the sequence of its roundings. The first test feeds
// short halves through the forward, the inverse and the inverse adjoint in real and complex types
// and compares them with a table; where the scalar and vector paths round differently, each path
// has its own row. The second spells out the adjoints on one-element halves as single scaled
// additions between s and d. The two tables describe the same arithmetic, so a changed coefficient
// or step order has to be carried through both.
TEST(LiftingCoiflet2, WorkedValues) {
  // A lone sample is only scaled, by 0.57731685 forward and by the reciprocal 1.73215107 for the
  // inverse and its adjoint; complex input has both parts scaled. The AdjointInverse rows for (1,
  // 0) and (0, 1) hold the rows of the inverse matrix: under Zero, s = 1.5 and d = 4 give 1.5 *
  // 1.77399 - 4 * 0.40478 = 1.04188, as the F64 row expects. The f32_bits rows fix exact float
  // patterns, since the paths differ there only in the last bit, such as 0x3FA0F90F against
  // 0x3FA0F910.
  check_worked<W>({
      {Op::Inverse, ALL_MODES, F64, {1}, {}, {1.732151066496866}, {}},
      {Op::Inverse, ALL_MODES, C128, {c(1, 2)}, {}, {c(1.732151066496866, 3.464302132993732)}, {}},
      {Op::AdjointInverse, ALL_MODES, C128, {c(1, 2)}, {}, {c(1.732151066496866, 3.464302132993732)}, {}},
      {Op::AdjointInverse, ALL_MODES, F32, {1.5}, {}, {2.598226547241211f}, {}},
      {Op::Forward, ALL_MODES, C128, {c(1, 2)}, {}, {c(0.5773168514813308, 1.1546337029626617)}, {}},
      {Op::Inverse, {B::Zero}, C128, {1}, {0}, {1.7739885329664793}, {0.6135390631062512}},
      {Op::Inverse, {B::Antisymmetric}, C128, {1}, {0}, {0.9984755065323824}, {0.05519658372492464}},
      {Op::Inverse, SAME_ON_ONE, C128, {1}, {0}, {0.7071067811865476}, {0.7071067811865475}},
      {Op::Inverse, {B::Zero}, F32, {1}, {0}, {1.7739885f}, {0.61353904f}},
      {Op::Inverse, SAME_ON_ONE, F32, {1}, {0}, {0.7071067f}, {0.7071068f}},
      {Op::Inverse, {B::Antisymmetric}, F32, {1}, {0}, {0.9984755f}, {0.0551966f}, Paths::Scalar},
      {Op::Inverse, {B::Antisymmetric}, F32, {1}, {0}, {0.9984755f}, {0.055196583f}, Paths::Vector},
      {Op::Inverse, {B::Zero}, C64, {1}, {0}, {1.7739885f}, {0.61353904f}},
      {Op::Inverse, SAME_ON_ONE, C64, {1}, {0}, {0.7071067f}, {0.7071068f}},
      {Op::Inverse, {B::Antisymmetric}, C64, {1}, {0}, {0.9984755f}, {0.0551966f}, Paths::Scalar},
      {Op::Inverse, {B::Antisymmetric}, C64, {1}, {0}, {0.9984755f}, {0.055196583f}, Paths::Vector},
      {Op::Forward, {B::Zero}, C128, {1}, {0}, {0.4237083500350754}, {-0.6135390631062512}},
      {Op::Forward, {B::Antisymmetric}, C128, {1}, {0}, {0.9984755065323823}, {-0.055196583724924524}},
      {Op::Forward, SAME_ON_ONE, C128, {1}, {0}, {0.7071067811865476}, {-0.7071067811865477}},
      {Op::Forward, {B::Symmetric}, F32, {1, 2, 3, 4, 5}, {0.5, -1, 0.25, 2, -0.75}, {f32_bits(0x3FA0F90F), f32_bits(0x3F9766BE), f32_bits(0x3FD9C247), f32_bits(0x407C2C22), f32_bits(0x4071FF5F)}, {f32_bits(0xBF133677), f32_bits(0xC025BD3E), f32_bits(0xC0152867), f32_bits(0xBFD6A2A9), f32_bits(0xC0E8D57D)}, Paths::Vector},
      {Op::Forward, {B::Symmetric}, F32, {1, 2, 3, 4, 5}, {0.5, -1, 0.25, 2, -0.75}, {f32_bits(0x3FA0F910), f32_bits(0x3F9766BF), f32_bits(0x3FD9C248), f32_bits(0x407C2C23), f32_bits(0x4071FF5F)}, {f32_bits(0xBF133677), f32_bits(0xC025BD3E), f32_bits(0xC0152867), f32_bits(0xBFD6A2A8), f32_bits(0xC0E8D57D)}, Paths::Scalar},
      {Op::Inverse, {B::Zero}, F64, {1.5}, {4}, {1.0418764660515407}, {2.6151419947996786}},
      {Op::Inverse, {B::Antisymmetric}, F64, {1.5}, {4}, {1.2769269248988746}, {4.076696901716916}},
      {Op::Inverse, SAME_ON_ONE, F64, {1.5}, {4}, {-1.7677669529663684}, {3.8890872965260113}, Paths::Scalar},
      {Op::Inverse, SAME_ON_ONE, F64, {1.5}, {4}, {-1.7677669529663684}, {3.889087296526011}, Paths::Vector},
      {Op::AdjointInverse, SAME_ON_ONE, C128, {1}, {0}, {0.7071067811865474}, {-0.7071067811865476}},
      {Op::AdjointInverse, SAME_ON_ONE, C128, {0}, {1}, {0.7071067811865477}, {0.7071067811865476}},
      {Op::AdjointInverse, {B::Zero}, C128, {1}, {0}, {1.7739885329664797}, {-0.40477658334954464}},
      {Op::AdjointInverse, {B::Zero}, C128, {0}, {1}, {0.6135390631062512}, {0.4237083500350754}},
      {Op::AdjointInverse, {B::Antisymmetric}, C128, {1}, {0}, {0.9984755065323824}, {-0.055196583724924725}},
      {Op::AdjointInverse, {B::Antisymmetric}, C128, {0}, {1}, {0.055196583724924524}, {0.9984755065323823}},
  });
}


// One-element halves: the adjoints apply their updates in the stated order,
// each product and sum rounded separately.
TEST(LiftingCoiflet2, OneSampleAdjointsFollowTheStatedOrder) {
  // A row holds the starting factors of s and d, the updates in order, then the closing factors.
  // {'s', c} adds c * d to s and {'d', c} adds c * s to d. From s = 1, d = 0 the AdjointInverse
  // row under Zero reaches s = 1.02415, d = -0.70113, and scaling gives the 1.77399 and -0.40478
  // of the table above. The two adjoints run the steps in opposite order with negated
  // coefficients, but two neighbouring updates of the same half keep their order within the step.
  // Under Zero the updates that read outside the single element drop out, leaving 6 of 12.
  expect_one_sample_sequences<W>({
      {Op::AdjointForward, {B::Zero}, 0.5773168514813308, 1.732151066496866,
       {{'d', 0.4831467349857985}, {'s', -0.05251134278161462}, {'d', -0.13092196383207655},
        {'s', 0.10235638480685384}, {'d', 0.3418203790664599}, {'s', -0.3952094886200825}},
       1, 1},
      {Op::AdjointForward, {B::Periodic}, 0.5773168514813308, 1.732151066496866,
       {{'s', 0.014654934661776989}, {'d', 0.4831467349857985}, {'d', -0.1316703880347501},
        {'s', -0.05251134278161462}, {'s', -0.4287159896385271}, {'d', 1.4797286989698764},
        {'d', -0.13092196383207655}, {'s', 0.10235638480685384}, {'s', 0.4940618205495065},
        {'d', -0.486553126281547}, {'d', 0.3418203790664599}, {'s', -0.3952094886200825}},
       1, 1},
      {Op::AdjointInverse, {B::Zero}, 1, 1,
       {{'s', 0.3952094886200825}, {'d', -0.3418203790664599}, {'s', -0.10235638480685384},
        {'d', 0.13092196383207655}, {'s', 0.05251134278161462}, {'d', -0.4831467349857985}},
       1.732151066496866, 0.5773168514813308},
      {Op::AdjointInverse, SAME_ON_ONE, 1, 1,
       {{'s', 0.3952094886200825}, {'d', 0.486553126281547}, {'d', -0.3418203790664599},
        {'s', -0.10235638480685384}, {'s', -0.4940618205495065}, {'d', -1.4797286989698764},
        {'d', 0.13092196383207655}, {'s', 0.05251134278161462}, {'s', 0.4287159896385271},
        {'d', -0.4831467349857985}, {'d', 0.1316703880347501}, {'s', -0.014654934661776989}},
       1.732151066496866, 0.5773168514813308},
  });
}

}  // namespace
