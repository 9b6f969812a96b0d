// Daubechies6 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

using W = vorl::daubechies::Daubechies6;

constexpr double Ks = 3.121464721105672, Kd = 0.32036242256352787;

TEST(LiftingDaubechies6, WorkedValuesF64) {
  const Lane ones(10, 1.0), zeros(10, 0.0);
  auto ten = [](Expect s0, Expect s1, Expect d9) {
    Want s(10, ANY), d(10, ANY);
    s[0] = s0, s[1] = s1, d[9] = d9;
    return std::pair{s, d};
  };
  const auto [zs, zd] = ten(0.1115407433501095, 0.8626746513712049, 1.315351154061207);
  const auto [as, ad] = ten(-0.28153821234859916, ANY, 1.7817290443446565);
  const std::vector<WorkedCase> cases = {
      // forward
      {Op::Forward, ALL_MODES, F64, {1}, {}, {3.121464721105672}, {}},
      {Op::Forward, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865476}, {-0.7071067811865475}},
      {Op::Forward, {B::Zero}, F64, {1}, {0}, {0.1510543854293701}, {-1.4206370069497105}},
      {Op::Forward, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521802}, {-0.023714948878157754}},
      // inverse
      {Op::Inverse, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {Op::Inverse, {B::Zero}, F64, {1}, {0}, {0.32036242256352787}, {1.4206370069497105}},
      // the only interior element of the last step is a vector leftover
      {Op::Inverse, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865477}, {0.7071067811865475}, Paths::Vector},
      {Op::Inverse, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865477}, {0.7071067811865476}, Paths::Scalar},
      {Op::Inverse, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521803}, {0.023714948878158282}, Paths::Vector},
      {Op::Inverse, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521803}, {0.02371494887815785}, Paths::Scalar},
      {Op::Inverse, {B::Zero}, F64, ones, zeros, zs, zd},
      {Op::Inverse, {B::Antisymmetric}, F64, ones, zeros, as, ad},
      // under Zero no tap reaches the last s of an odd lane: it is only scaled
      {Op::Inverse, {B::Zero}, F64, {1, 1, 0.7}, {1, 1}, {ANY, ANY, 0.2242536957944695}, {ANY, ANY}},
      {Op::Inverse, {B::Zero}, F64, {1, 1, -0.0}, {1, 1}, {ANY, ANY, -0.0}, {ANY, ANY}},
      // adjoints
      {Op::AdjointForward, ALL_MODES, F64, {1}, {}, {3.121464721105672}, {}},
      {Op::AdjointInverse, ALL_MODES, F64, {1}, {}, {0.32036242256352787}, {}},
      {Op::AdjointForward, SAME_ON_ONE, F64, {1}, {0}, {0.707106781186547}, {0.7071067811865476}},
      {Op::AdjointForward, SAME_ON_ONE, F64, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
      {Op::AdjointForward, {B::Zero}, F64, {1}, {0}, {0.15105438542937}, {0.669845883564744}},
      {Op::AdjointForward, {B::Zero}, F64, {0}, {1}, {-1.4206370069497105}, {0.32036242256352787}},
      {Op::AdjointForward, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521804}, {0.0237149488781579}},
      {Op::AdjointForward, {B::Antisymmetric}, F64, {0}, {1},
       {-0.023714948878158282}, {-0.9997187610521803}},
      {Op::AdjointInverse, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {-0.7071067811865475}},
      {Op::AdjointInverse, SAME_ON_ONE, F64, {0}, {1}, {0.7071067811865475}, {0.7071067811865476}},
      {Op::AdjointInverse, {B::Zero}, F64, {1}, {0}, {0.32036242256352787}, {-0.669845883564744}},
      {Op::AdjointInverse, {B::Zero}, F64, {0}, {1}, {1.4206370069497105}, {0.1510543854293701}},
      {Op::AdjointInverse, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521804}, {-0.023714948878157727}},
      {Op::AdjointInverse, {B::Antisymmetric}, F64, {0}, {1},
       {0.023714948878157754}, {-0.9997187610521802}},
  };
  check_worked<W>(cases);
}

TEST(LiftingDaubechies6, WorkedValuesF32) {
  check_worked<W>({
      {Op::Forward, ALL_MODES, F32, {1}, {}, {3.1214647f}, {}},
      {Op::Forward, SAME_ON_ONE, F32, {1}, {0}, {0.7071067f}, {-0.7071068f}},
      {Op::Forward, {B::Zero}, F32, {1}, {0}, {0.1510543f}, {-1.420637f}},
      {Op::Forward, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971867f}, {-0.023714777f}},
      {Op::Inverse, ALL_MODES, F32, {2}, {}, {0.6407248377799988f}, {}},
      {Op::Inverse, {B::Zero}, F32, {1}, {0}, {0.3203624188899994f}, {1.4206370115280151f}},
      {Op::Inverse, SAME_ON_ONE, F32, {1}, {0}, {0.7071067690849304f}, {0.7071065902709961f}},
      {Op::Inverse, {B::Antisymmetric}, F32, {1}, {0},
       {-0.9997186660766602f}, {0.02371501922607422f}, Paths::Vector},
      {Op::Inverse, {B::Antisymmetric}, F32, {1}, {0},
       {-0.9997186660766602f}, {0.023715179413557053f}, Paths::Scalar},
      {Op::AdjointForward, ALL_MODES, F32, {1}, {}, {3.1214647f}, {}},
      {Op::AdjointInverse, ALL_MODES, F32, {1}, {}, {0.32036242f}, {}},
      {Op::AdjointForward, SAME_ON_ONE, F32, {1}, {0}, {0.7071068f}, {0.7071068f}},
      {Op::AdjointForward, SAME_ON_ONE, F32, {0}, {1}, {-0.7071066f}, {0.70710677f}},
      {Op::AdjointForward, {B::Zero}, F32, {1}, {0}, {0.15105438f}, {0.6698459f}},
      {Op::AdjointForward, {B::Zero}, F32, {0}, {1}, {-1.420637f}, {0.32036242f}},
      {Op::AdjointForward, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971867f}, {0.023715012f}},
      {Op::AdjointForward, {B::Antisymmetric}, F32, {0}, {1}, {-0.02371502f}, {-0.99971867f}},
      {Op::AdjointInverse, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {-0.7071068f}},
      {Op::AdjointInverse, {B::Zero}, F32, {1}, {0}, {0.32036242f}, {-0.6698459f}},
      {Op::AdjointInverse, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971884f}, {-0.023714969f}},
  });
}

TEST(LiftingDaubechies6, WorkedValuesC128) {
  check_worked<W>({
      {Op::Forward, ALL_MODES, C128, {{1.5, -2}}, {}, {{4.682197081658508, -6.242929442211344}}, {}},
      {Op::Forward, SAME_ON_ONE, C128, {{1, 2}}, {{3, -1}},
       {{2.8284271247461903, 0.707106781186548}}, {{1.4142135623730954, -2.1213203435596424}}},
      {Op::Forward, {B::Zero}, C128, {{1, 2}}, {{3, -1}},
       {{2.160592036123602, -0.3677371127060031}}, {{-0.45954973925912684, -3.161636436462949}}},
      {Op::Forward, {B::Antisymmetric}, C128, {{1, 2}}, {{3, -1}},
       {{-0.928573914417707, -2.0231524709825184}}, {{-3.022871232034699, 0.9522888632958637}}},
      // under Zero every tap of s[1] falls outside d, keeping the signed zeros
      {Op::Forward, {B::Zero}, C128, {{1, 1}, {-0.0, -0.0}}, {{2, 3}},
       {{ANY, ANY}, {-0.0, -0.0}}, {{ANY, ANY}}},
      {Op::Inverse, SAME_ON_ONE, C128, {{1, 2}}, {0},
       {{0.7071067811865477, 1.4142135623730954}}, {{0.7071067811865476, 1.4142135623730951}}},
      {Op::Inverse, {B::Zero}, C128, {{1, 2}}, {0},
       {{0.32036242256352787, 0.6407248451270557}}, {{1.4206370069497105, 2.841274013899421}}},
      {Op::AdjointForward, ALL_MODES, C128, {2}, {}, {6.242929442211344}, {}},
      {Op::AdjointForward, {B::Zero}, C128, {0}, {1}, {-1.4206370069497105}, {0.32036242256352787}},
      {Op::AdjointForward, SAME_ON_ONE, C128, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
  });
}

TEST(LiftingDaubechies6, WorkedValuesC64) {
  check_worked<W>({
      {Op::Forward, ALL_MODES, C64, {{1.5, -2}}, {}, {{4.682197f, -6.2429295f}}, {}},
      {Op::Forward, SAME_ON_ONE, C64, {{1, 2}}, {{3, -1}},
       {{2.8284273f, 0.7071063f}}, {{1.4142139f, -2.1213205f}}},
      {Op::Forward, {B::Zero}, C64, {{1, 2}}, {{3, -1}},
       {{2.160592f, -0.36773756f}}, {{-0.45954973f, -3.1616364f}}},
      {Op::Forward, {B::Antisymmetric}, C64, {{1, 2}}, {{3, -1}},
       {{-0.92857385f, -2.0231526f}}, {{-3.0228713f, 0.9522894f}}},
      {Op::Inverse, ALL_MODES, C64, {{1, -1}}, {}, {{0.32036242f, -0.32036242f}}, {}},
      {Op::Inverse, {B::Periodic}, C64, {{1, 2}}, {0},
       {{0.70710677f, 1.4142135f}}, {{0.7071066f, 1.4142132f}}},
      {Op::Inverse, {B::Antisymmetric}, C64, {{1, 2}}, {0},
       {{-0.99971867f, -1.9994373f}}, {{0.02371502f, 0.04743004f}}, Paths::Vector},
      {Op::Inverse, {B::Antisymmetric}, C64, {{1, 2}}, {0},
       {{-0.99971867f, -1.9994373f}}, {{0.02371518f, 0.04743036f}}, Paths::Scalar},
      {Op::AdjointForward, ALL_MODES, C64, {2}, {}, {6.242929458618164f}, {}},
  });
}

}  // namespace
