// Daubechies6 lifting: worked values of the four operations.
#include <gtest/gtest.h>

#include <cstddef>
#include <utility>
#include <vector>

#include "lifting_worked.hpp"

namespace {

using namespace vorl::testing;

// Four sample types are checked against this one index. Double and float rows cover the adjoints
// most fully; the complex tables mainly repeat cases with two independent components.
constexpr std::size_t W = wavelet_v<vorl::daubechies::Daubechies6>;

// Reciprocal factors, 3.12146 * 0.32036 = 1. Forward and its adjoint multiply a lone sample by Ks,
// so 1.5 - 2i becomes 4.68220 - 6.24293i in the complex table; inverse and its adjoint multiply it
// by Kd.
constexpr double Ks = 3.121464721105672, Kd = 0.32036242256352787;

TEST(LiftingDaubechies6, WorkedValuesF64) {
  // Constant s with zero d makes a twenty-sample lane, long enough to have elements that no
  // boundary reaches as well as elements near both ends.
  const Lane ones(10, 1.0), zeros(10, 0.0);
  // Builds the expected halves for that lane from the few elements that are pinned, so that each
  // mode needs one line.
  auto ten = [](Expect s0, Expect s1, Expect d9) {
    // Everything starts as ANY, which leaves an element open; the assignments below then pin the
    // chosen ones.
    Want s(10, ANY), d(10, ANY);
    // The pinned elements sit at opposite ends: s[0] and s[1] at the start, d[9] at the finish.
    // They show the effect of the extension on each side.
    s[0] = s0, s[1] = s1, d[9] = d9;
    // The braces deduce a pair of two Want values and copy the local vectors into it, so the
    // result outlives the lambda and can be unpacked by the callers.
    return std::pair{s, d};
  };
  // Zero extension: the same input gives s[0] = 0.11154 here and -0.28154 under Antisymmetric, so
  // the row fails if the modes are exchanged.
  const auto [zs, zd] = ten(0.1115407433501095, 0.8626746513712049, 1.315351154061207);
  // s[1] stays open for this mode, which leaves s[0] and d[9] as the pinned elements.
  const auto [as, ad] = ten(-0.28153821234859916, ANY, 1.7817290443446565);
  // Under Zero, forward takes (1, 0) to (0.15105, -1.42064). Its adjoint returns these two as the
  // s parts for inputs (1, 0) and (0, 1), which is the transpose relation. Under the SAME_ON_ONE
  // modes the pair is a plain rotation with entries of size 0.70711, so the adjoint of forward
  // matches inverse up to the last digits.
  const std::vector<WorkedCase> cases = {
      // forward
      {Fwd, ALL_MODES, F64, {1}, {}, {Ks}, {}},
      {Fwd, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865476}, {-0.7071067811865475}},
      {Fwd, {B::Zero}, F64, {1}, {0}, {0.1510543854293701}, {-1.4206370069497105}},
      {Fwd, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521802}, {-0.023714948878157754}},
      // inverse
      {Inv, ALL_MODES, F64, {3}, {}, {3 * Kd}, {}},
      {Inv, {B::Zero}, F64, {1}, {0}, {0.32036242256352787}, {1.4206370069497105}},
      // the only interior element of the last step is a vector leftover
      {Inv, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865477}, {0.7071067811865475}, Paths::Vector},
      {Inv, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865477}, {0.7071067811865476}, Paths::Scalar},
      {Inv, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521803}, {0.023714948878158282}, Paths::Vector},
      {Inv, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521803}, {0.02371494887815785}, Paths::Scalar},
      {Inv, {B::Zero}, F64, ones, zeros, zs, zd},
      {Inv, {B::Antisymmetric}, F64, ones, zeros, as, ad},
      // under Zero no tap reaches the last s of an odd lane: it is only scaled
      {Inv, {B::Zero}, F64, {1, 1, 0.7}, {1, 1}, {ANY, ANY, 0.2242536957944695}, {ANY, ANY}},
      {Inv, {B::Zero}, F64, {1, 1, -0.0}, {1, 1}, {ANY, ANY, -0.0}, {ANY, ANY}},
      // adjoints
      {AdjF, ALL_MODES, F64, {1}, {}, {3.121464721105672}, {}},
      {AdjI, ALL_MODES, F64, {1}, {}, {0.32036242256352787}, {}},
      {AdjF, SAME_ON_ONE, F64, {1}, {0}, {0.707106781186547}, {0.7071067811865476}},
      {AdjF, SAME_ON_ONE, F64, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
      {AdjF, {B::Zero}, F64, {1}, {0}, {0.15105438542937}, {0.669845883564744}},
      {AdjF, {B::Zero}, F64, {0}, {1}, {-1.4206370069497105}, {0.32036242256352787}},
      {AdjF, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521804}, {0.0237149488781579}},
      {AdjF, {B::Antisymmetric}, F64, {0}, {1},
       {-0.023714948878158282}, {-0.9997187610521803}},
      {AdjI, SAME_ON_ONE, F64, {1}, {0}, {0.7071067811865475}, {-0.7071067811865475}},
      {AdjI, SAME_ON_ONE, F64, {0}, {1}, {0.7071067811865475}, {0.7071067811865476}},
      {AdjI, {B::Zero}, F64, {1}, {0}, {0.32036242256352787}, {-0.669845883564744}},
      {AdjI, {B::Zero}, F64, {0}, {1}, {1.4206370069497105}, {0.1510543854293701}},
      {AdjI, {B::Antisymmetric}, F64, {1}, {0},
       {-0.9997187610521804}, {-0.023714948878157727}},
      {AdjI, {B::Antisymmetric}, F64, {0}, {1},
       {0.023714948878157754}, {-0.9997187610521802}},
  };
  check_worked(W, cases);
}

TEST(LiftingDaubechies6, WorkedValuesF32) {
  // The float values carry single-precision rounding and are not the double values cut short:
  // forward under Antisymmetric gives d = -0.023714777, against -0.023714949 in double. Replacing
  // them with rounded doubles would alter what the rows ask for.
  check_worked(W, {
      {Fwd, ALL_MODES, F32, {1}, {}, {3.1214647f}, {}},
      {Fwd, SAME_ON_ONE, F32, {1}, {0}, {0.7071067f}, {-0.7071068f}},
      {Fwd, {B::Zero}, F32, {1}, {0}, {0.1510543f}, {-1.420637f}},
      {Fwd, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971867f}, {-0.023714777f}},
      {Inv, ALL_MODES, F32, {2}, {}, {0.6407248377799988f}, {}},
      {Inv, {B::Zero}, F32, {1}, {0}, {0.3203624188899994f}, {1.4206370115280151f}},
      {Inv, SAME_ON_ONE, F32, {1}, {0}, {0.7071067690849304f}, {0.7071065902709961f}},
      {Inv, {B::Antisymmetric}, F32, {1}, {0},
       {-0.9997186660766602f}, {0.02371501922607422f}, Paths::Vector},
      {Inv, {B::Antisymmetric}, F32, {1}, {0},
       {-0.9997186660766602f}, {0.023715179413557053f}, Paths::Scalar},
      {AdjF, ALL_MODES, F32, {1}, {}, {3.1214647f}, {}},
      {AdjI, ALL_MODES, F32, {1}, {}, {0.32036242f}, {}},
      {AdjF, SAME_ON_ONE, F32, {1}, {0}, {0.7071068f}, {0.7071068f}},
      {AdjF, SAME_ON_ONE, F32, {0}, {1}, {-0.7071066f}, {0.70710677f}},
      {AdjF, {B::Zero}, F32, {1}, {0}, {0.15105438f}, {0.6698459f}},
      {AdjF, {B::Zero}, F32, {0}, {1}, {-1.420637f}, {0.32036242f}},
      {AdjF, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971867f}, {0.023715012f}},
      {AdjF, {B::Antisymmetric}, F32, {0}, {1}, {-0.02371502f}, {-0.99971867f}},
      {AdjI, SAME_ON_ONE, F32, {1}, {0}, {0.70710677f}, {-0.7071068f}},
      {AdjI, {B::Zero}, F32, {1}, {0}, {0.32036242f}, {-0.6698459f}},
      {AdjI, {B::Antisymmetric}, F32, {1}, {0}, {-0.99971884f}, {-0.023714969f}},
  });
}

TEST(LiftingDaubechies6, WorkedValuesC128) {
  // With both halves nonzero, the pair 1 + 2i and 3 - i gives s = (4 + i) / sqrt(2) = 2.82843 +
  // 0.70711i and d = (2 - 3i) / sqrt(2) = 1.41421 - 2.12132i. Under Zero the real part of s is
  // instead 0.15105 + 3 * 0.66985 = 2.16059.
  check_worked(W, {
      {Fwd, ALL_MODES, C128, {{1.5, -2}}, {}, {{4.682197081658508, -6.242929442211344}}, {}},
      {Fwd, SAME_ON_ONE, C128, {{1, 2}}, {{3, -1}},
       {{2.8284271247461903, 0.707106781186548}}, {{1.4142135623730954, -2.1213203435596424}}},
      {Fwd, {B::Zero}, C128, {{1, 2}}, {{3, -1}},
       {{2.160592036123602, -0.3677371127060031}}, {{-0.45954973925912684, -3.161636436462949}}},
      {Fwd, {B::Antisymmetric}, C128, {{1, 2}}, {{3, -1}},
       {{-0.928573914417707, -2.0231524709825184}}, {{-3.022871232034699, 0.9522888632958637}}},
      // under Zero every tap of s[1] falls outside d, keeping the signed zeros
      {Fwd, {B::Zero}, C128, {{1, 1}, {-0.0, -0.0}}, {{2, 3}},
       {{ANY, ANY}, {-0.0, -0.0}}, {{ANY, ANY}}},
      {Inv, SAME_ON_ONE, C128, {{1, 2}}, {0},
       {{0.7071067811865477, 1.4142135623730954}}, {{0.7071067811865476, 1.4142135623730951}}},
      {Inv, {B::Zero}, C128, {{1, 2}}, {0},
       {{0.32036242256352787, 0.6407248451270557}}, {{1.4206370069497105, 2.841274013899421}}},
      {AdjF, ALL_MODES, C128, {2}, {}, {6.242929442211344}, {}},
      {AdjF, {B::Zero}, C128, {0}, {1}, {-1.4206370069497105}, {0.32036242256352787}},
      {AdjF, SAME_ON_ONE, C128, {0}, {1}, {-0.7071067811865475}, {0.7071067811865477}},
  });
}

TEST(LiftingDaubechies6, WorkedValuesC64) {
  // The Antisymmetric inverse is split by path just as in the float table: d has real part
  // 0.02371502 on the vector path and 0.02371518 on the scalar path, the same values as there,
  // with the imaginary part twice as large.
  check_worked(W, {
      {Fwd, ALL_MODES, C64, {{1.5, -2}}, {}, {{4.682197f, -6.2429295f}}, {}},
      {Fwd, SAME_ON_ONE, C64, {{1, 2}}, {{3, -1}},
       {{2.8284273f, 0.7071063f}}, {{1.4142139f, -2.1213205f}}},
      {Fwd, {B::Zero}, C64, {{1, 2}}, {{3, -1}},
       {{2.160592f, -0.36773756f}}, {{-0.45954973f, -3.1616364f}}},
      {Fwd, {B::Antisymmetric}, C64, {{1, 2}}, {{3, -1}},
       {{-0.92857385f, -2.0231526f}}, {{-3.0228713f, 0.9522894f}}},
      {Inv, ALL_MODES, C64, {{1, -1}}, {}, {{0.32036242f, -0.32036242f}}, {}},
      {Inv, {B::Periodic}, C64, {{1, 2}}, {0},
       {{0.70710677f, 1.4142135f}}, {{0.7071066f, 1.4142132f}}},
      {Inv, {B::Antisymmetric}, C64, {{1, 2}}, {0},
       {{-0.99971867f, -1.9994373f}}, {{0.02371502f, 0.04743004f}}, Paths::Vector},
      {Inv, {B::Antisymmetric}, C64, {{1, 2}}, {0},
       {{-0.99971867f, -1.9994373f}}, {{0.02371518f, 0.04743036f}}, Paths::Scalar},
      {AdjF, ALL_MODES, C64, {2}, {}, {6.242929458618164f}, {}},
  });
}

}  // namespace
