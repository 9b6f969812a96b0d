/*
 * Holds one wavelet's lifting constants as compile-time data, updates changing s and predicts
 * changing d in strict alternation. Offsets run from -2 to 2, so samples near both ends of a half
 * depend on the boundary condition.
 */
#pragma once
// Lifting definition of Coiflet3: ten steps beginning with an update of s,
// then the scale pair.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::coiflet::Coiflet3> {
  // Some steps skip their own index: the third adds only d[i-2] and d[i-1] to s[i]. At i = 0 both
  // lie outside d; Symmetric maps -1 to 0 and -2 to 1, and if d has a single sample that 1 is
  // mirrored once more to 0.
  static constexpr auto steps = std::tuple{
      update({{bits(0x3FDF32242C854E93), 0}}),                                      // 0.4874353823445087
      predict({{bits(0xBFD934F614CE7273), 0}, {bits(0xBFE71AFE8F739CA7), 1}}),     // -0.39385749847296053, -0.7220452119626274
      update({{bits(0x3FC6A480535B40EC), -2}, {bits(0x3FE3AD45BE030703), -1}}),    // 0.17689518041743868, 0.6149014197510215
      predict({{bits(0xBFC683B43F37860A), 1}, {bits(0xBFD66D65AFDA8185), 2}}),     // -0.17589428984415206, -0.3504270760841098
      update({{bits(0xBFD45EECD3B4F97D), -2}, {bits(0x3FB7D5FA199C3644), -1}}),    // -0.31829376863961284, 0.0931087791943464
      predict({{bits(0x3FE0C1CA4097638B), 1}, {bits(0x3FE06026B12892B9), 2}}),     // 0.5236560117292454, 0.5117371997954115
      update({{bits(0xBFD4AFBC9884D466), -1}, {bits(0x3FB5FC443B37767C), 0}}),     // -0.323226117080884, 0.08588053174704585
      predict({{bits(0x3FB77049666324BD), -1}, {bits(0xBFC5223DD7CD8341), 0}}),    // 0.09155710935296475, -0.1651074699139148
      update({{bits(0xBFA89FFD7B2579F5), 1}, {bits(0x3F7B04662F3A13E3), 2}}),      // -0.04809562805415971, 0.006595992239117418
      predict({{bits(0xBF89D3C2633004B6), -2}}),                                    // -0.012610930110897516
  };
  // The two factors multiply to 1 within rounding.
  static constexpr ScalePair scale{bits(0x3FF2D05887708F6A), bits(0x3FEB36C83A1DD515)};  // 1.1758656778920007, 0.8504372725571182
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
