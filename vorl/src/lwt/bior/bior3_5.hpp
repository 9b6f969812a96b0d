#pragma once
// Lifting definition of Bior3_5.
// Shares the first two steps of Bior3_3; only the last update is longer.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior3_5> {
  static constexpr auto steps = std::tuple{
      update({{bits(0xBFD5555555555555), 1}}),  // -1/3, reading d[i + 1]
      predict({{-0.375, -1}, {-1.125, 0}}),
      update({{bits(0x3F91C71C71C71C72), -2},   // 5/288
              {bits(0xBFBE38E38E38E38E), -1},   // -17/144
              {bits(0x3FDC71C71C71C71C), 0},    // 4/9
              {bits(0x3FBE38E38E38E38E), 1},    // 17/144
              {bits(0xBF91C71C71C71C72), 2}}),  // -5/288
  };
  // 2.1213203435596424 (3/sqrt(2)), 0.47140452079103173 (1/Ks rounded, one ulp above
  // the double nearest sqrt(2)/3)
  static constexpr ScalePair scale{bits(0x4000F876CCDF6CD9), bits(0x3FDE2B7DDDFEFA67)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
