#pragma once
// Lifting definition of Bior6_8.
// The constants are kept exactly as published, since callers rely on these
// exact results: -0.5624 is not a rational of the family, and the outer
// update taps a and c lie a few ulps below the dyadic values 1848/2^20 and
// 76664/2^20 (a is 46 ulps off, c one ulp); their float32 roundings are the
// dyadic values.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior6_8> {
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFC5555555555555), 0}, {bits(0x3FC5555555555555), 1}}),  // -1/6, 1/6
      update({{-0.5624, -1}, {-0.5624, 0}}),
      predict({{bits(0xBFF5555555555555), 0}, {bits(0xBFF5555555555555), 1}}),  // -4/3
      update({{bits(0xBF5CDFFFFFFFFFD2), -4},   // -0.00176239013671874
              {0.01650238037109375, -3},
              {bits(0xBFB2B77FFFFFFFFF), -2},   // -0.07311248779296874
              {0.21462249755859375, -1},
              {0.21462249755859375, 0},
              {bits(0xBFB2B77FFFFFFFFF), 1},
              {0.01650238037109375, 2},
              {bits(0xBF5CDFFFFFFFFFD2), 3}}),
  };
  // 5.656854249492381 (4*sqrt(2)), 0.17677669529663687 (1/Ks rounded)
  static constexpr ScalePair scale{bits(0x4016A09E667F3BCD), bits(0x3FC6A09E667F3BCC)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
