// Daubechies5 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

// The four tables below share this index and differ in sample type, so a change to the lifting
// coefficients touches the expected values in each of them.
constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies5>;

// The factors are reciprocal, 0.34739 * 2.87862 = 1, and here s shrinks in the forward direction.
// Inverse multiplies s by Kd, which is why a lone 0.7 comes back as 0.7 * 2.87862 = 2.01503.
constexpr double Ks = 0.3473890401932267, Kd = 2.8786170094594072;

TEST(LiftingDaubechies5, WorkedValuesF64) {
  // One pair makes each operation a 2 by 2 matrix, and the unit inputs read off its columns. Under
  // Zero, inverse has columns (0.18908, 0.71312) and (-1.31018, 0.34739); its adjoint has these as
  // rows. The three-sample inverse row follows from them: s[0] = 0.5 * 0.18908 - 0.25 * 1.31018 =
  // -0.23301. Its s[1] must stay -0.0, and adding even a +0.0 there would lose the sign.
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {-0.7071067811865476}},
      {Fwd, {B::Zero}, F64, {1}, {0}, {0.3473890401932267}, {-0.7131177518511703}},
      // every tap of s[1] falls outside d and is skipped, keeping the -0
      {Fwd, {B::Zero}, F64, {0.5, -0.0}, {0.25}, {ANY, -0.0}, {ANY}},
      // inverse
      {Inv, ALL_MODES, F64, {0.7}, {}, {2.015031906621585}, {}},
      {Inv, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {0.7071067811865476}},
      {Inv, SAME_ON_ONE, F64, {0}, {1}, {-0.7071067811865477}, {0.7071067811865475}},
      {Inv, {B::Zero}, F64, {1}, {0}, {0.1890797081560578}, {0.7131177518511703}},
      {Inv, {B::Zero}, F64, {0}, {1}, {-1.31018443901905}, {0.3473890401932267}},
      {Inv, {B::Antisymmetric}, F64, {1}, {0}, {-0.8966532633690899}, {0.4427334698095027}},
      {Inv, {B::Antisymmetric}, F64, {0}, {1}, {-0.4427334698095029}, {-0.8966532633690896}},
      {Inv, {B::Zero}, F64, {0.5, -0.0}, {0.25},
       {-0.2330062556767336, -0.0}, {0.44340613597389184}},
      // adjoints
      {AdjF, ALL_MODES, F64, {3}, {}, {3 * Ks}, {}},
      {AdjI, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {AdjI, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865478}, {-0.7071067811865475}},
      {AdjI, SAME_ON_ONE, F64, {0}, {1}, {0.7071067811865476}, {0.7071067811865475}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.18907970815605737}, {-1.31018443901905}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {0.7131177518511703}, {0.3473890401932267}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0},
       {-0.8966532633690899}, {-0.4427334698095025}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1},
       {0.44273346980950273}, {-0.8966532633690897}},
  };
  check_worked(W, cases);
}

TEST(LiftingDaubechies5, WorkedValuesF32) {
  // An odd lane of thirteen samples: s holds one element more than d, so the two ends of the lane
  // meet the boundary differently.
  const Lane s7 = {1, 2, 3, 4, 5, 6, 7}, d6 = {0.5, 0.25, 0.125, 1.5, 2.5, 3.5};
  // Results of the vector path in single precision, with the rounding of that path included.
  const Lane inv_s = {-0.069744475f, 0.78291166f, 1.5595993f, 1.2683638f, 1.2583504f, 1.3908463f, 1.7147217f};
  const Lane inv_d = {1.105045f, 1.2192752f, 2.7815962f, 4.2053175f, 5.7921605f, 6.8030643f};
  // The scalar path starts as a copy because it agrees with the vector path in all but three
  // elements.
  Lane inv_s_scalar = inv_s, inv_d_scalar = inv_d;
  // These three differ only in the last digits, as in s[4], 1.2583512 against 1.2583504. If the
  // order of arithmetic in a step changes, both sets have to be worked out again.
  inv_s_scalar[4] = 1.2583512f, inv_d_scalar[1] = 1.2192754f, inv_d_scalar[2] = 2.781596f;
  // Where the paths round differently, the same input appears twice, once for each path. Under
  // Zero the adjoint of forward takes (0, 1) to d = 0.18908 on the vector path and 0.1890799 on
  // the scalar one; the double value 0.18907971 lies near both.
  check_worked(W, {
      {Inv, ALL_MODES, F32, {1.0f}, {}, {2.878617f}, {}},
      {Inv, ALL_MODES, F32, {0.7f}, {}, {2.0150319f}, {}},
      {Inv, {B::Symmetric}, F32, s7, d6, inv_s, inv_d, Paths::Vector},
      {Inv, {B::Symmetric}, F32, s7, d6, inv_s_scalar, inv_d_scalar, Paths::Scalar},
      {AdjF, ALL_MODES, F32, {0.5f}, {}, {0.17369452f}, {}},
      // the only interior element of the last transposed step is a vector leftover
      {AdjF, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {0.7071068f}, Paths::Vector},
      {AdjF, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {0.70710677f}, Paths::Scalar},
      {AdjF, SAME_ON_ONE, F32, {0}, {1}, {-0.70710677f}, {0.7071068f}, Paths::Vector},
      {AdjF, SAME_ON_ONE, F32, {0}, {1}, {-0.70710677f}, {0.7071069f}, Paths::Scalar},
      {AdjF, {B::Zero}, F32, {1}, {0}, {0.34738904f}, {1.3101845f}},
      {AdjF, {B::Zero}, F32, {0}, {1}, {-0.7131177f}, {0.18908f}, Paths::Vector},
      {AdjF, {B::Zero}, F32, {0}, {1}, {-0.7131177f}, {0.1890799f}, Paths::Scalar},
      {AdjF, {B::Antisymmetric}, F32, {1}, {0}, {-0.8966533f}, {0.44273353f}},
      {AdjF, {B::Antisymmetric}, F32, {0}, {1}, {-0.44273347f}, {-0.8966532f}},
      {AdjI, SAME_ON_ONE, F32, {1}, {0}, {0.70710695f}, {-0.7071067f}},
      {AdjI, SAME_ON_ONE, F32, {0}, {1}, {0.7071068f}, {0.70710677f}},
      {AdjI, {B::Zero}, F32, {1}, {0}, {0.18907982f}, {-1.3101845f}},
      {AdjI, {B::Zero}, F32, {0}, {1}, {0.7131177f}, {0.34738904f}},
      {AdjI, {B::Antisymmetric}, F32, {1}, {0}, {-0.8966533f}, {-0.44273365f}},
      {AdjI, {B::Antisymmetric}, F32, {0}, {1}, {0.44273344f}, {-0.89665323f}},
  });
}

TEST(LiftingDaubechies5, WorkedValuesC128) {
  // Real and imaginary parts follow unrelated patterns here, so a mix-up between the two
  // components would change the result.
  const Lane s5 = {{1, 0.5}, {2, -1}, {3, 0}, {4, 2}, {5, -0.5}};
  const Lane d5 = {{0.5, 1}, {-1, 0}, {2, 0.25}, {0.25, -2}, {1.5, 1.5}};
  // (2, 1) with s = (1, 0), d = (0): known to six places.
  auto two_one = [](Modes modes, double s0, double s1, double d0) {
    // Only the modes and three expected values vary between calls. The tolerance of 1e-6 matches
    // the six decimals given, so these rows tell the modes apart but do not pin the last bits.
    return WorkedCase{Inv, modes, C128, {1, 0}, {0}, {s0, s1}, {d0}, Paths::Both, {.abs = 1e-6}};
  };
  // The coefficients are real, so each component is transformed by itself: an input of 1 + 2i
  // gives an imaginary part twice the real one, such as 0.34739 and 0.69478 under Zero. In the
  // three-sample rows Zero leaves s[1] at 0, while the other modes bring s[0] back into it through
  // the extension, for instance -3.033414 under Periodic and Reflect.
  check_worked(W, {
      {Fwd, ALL_MODES, C128, {{1, -1}}, {}, {{Ks, -Ks}}, {}},
      {Fwd, SAME_ON_ONE, C128, {{1, 2}}, {0},
       {{0.7071067811865475, 1.414213562373095}}, {{-0.7071067811865476, -1.4142135623730951}}},
      {Fwd, {B::Zero}, C128, {{1, 2}}, {0},
       {{0.3473890401932267, 0.6947780803864534}}, {{-0.7131177518511703, -1.4262355037023406}}},
      {Fwd, {B::Antisymmetric}, C128, {{1, 2}}, {0},
       {{-0.8966532633690897, -1.7933065267381794}}, {{-0.44273346980950273, -0.8854669396190055}}},
      // under Zero no tap reaches the last s of an odd lane: it is only scaled
      {Fwd, {B::Zero}, C128, {{1, 1}, {2, -1}, {0.75, -1.5}}, {{0.5, 0.5}, {1, 1}},
       {{ANY, ANY}, {ANY, ANY}, {0.75 * Ks, -1.5 * Ks}}, {{ANY, ANY}, {ANY, ANY}}},
      {Inv, ALL_MODES, C128, {{1, 2}}, {}, {{2.8786170094594072, 5.7572340189188145}}, {}},
      {Inv, {B::Symmetric}, C128, s5, d5,
       {{-1.9572346634985185, -0.6071946827797866}, {1.349888193508299, 0.011997728772402658},
        {0.5326168365146825, -0.6332582197156611}, {2.0913325810358736, 1.6646302528769479},
        {2.109167784141192, 0.15077648882317174}},
       {{0.07316487207318584, 0.3717010780856962}, {2.6369618261877767, 0.2245590483621501},
        {2.3120732391559087, -1.7813728652291856}, {3.5746164381117125, 1.6025436206878276},
        {4.9867711327584665, 1.465919932262695}}},
      two_one({B::Zero}, 0.189080, 0, 0.713118),
      two_one({B::Periodic, B::Reflect}, -0.154797, -3.033414, 0.990672),
      two_one({B::Constant}, 0.707107, -2.171510, 0.707107),
      two_one({B::Symmetric}, 0.933064, -1.945553, 0.526680),
      two_one({B::Antisymmetric}, -0.578862, 3.457479, 0.895606),
      two_one({B::Smooth, B::Antireflect}, 1.058166, -1.820451, 0.843325),
      {AdjF, ALL_MODES, C128, {{0.5, -0.5}}, {},
       {{0.17369452009661335, -0.17369452009661335}}, {}},
      {AdjF, SAME_ON_ONE, C128, {{1, 2}}, {0},
       {{0.7071067811865475, 1.414213562373095}}, {{0.7071067811865476, 1.4142135623730951}}},
      {AdjF, {B::Zero}, C128, {{1, 2}}, {0},
       {{0.3473890401932267, 0.6947780803864534}}, {{1.31018443901905, 2.6203688780381}}},
      {AdjF, {B::Antisymmetric}, C128, {{1, 2}}, {0},
       {{-0.8966532633690896, -1.7933065267381791}}, {{0.44273346980950296, 0.8854669396190059}}},
  });
}

TEST(LiftingDaubechies5, WorkedValuesC64) {
  // The adjoint of forward needs a row for each path even in this small case: d is 0.7071068 +
  // 1.4142137i on the vector path and 0.70710677 + 1.4142135i on the scalar one. The s values
  // agree on both.
  check_worked(W, {
      {Fwd, ALL_MODES, C64, {{1, -1}}, {}, {{0.34738904f, -0.34738904f}}, {}},
      {Fwd, {B::Periodic}, C64, {{1, 2}}, {0},
       {{0.70710677f, 1.4142135f}}, {{-0.7071068f, -1.4142137f}}},
      {AdjF, {B::Periodic}, C64, {{1, 2}}, {0},
       {{0.70710677f, 1.4142135f}}, {{0.7071068f, 1.4142137f}}, Paths::Vector},
      {AdjF, {B::Periodic}, C64, {{1, 2}}, {0},
       {{0.70710677f, 1.4142135f}}, {{0.70710677f, 1.4142135f}}, Paths::Scalar},
  });
}

}  // namespace
