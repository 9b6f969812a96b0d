#pragma once
// Lifting definition of Bior3_9.
// Shares the first two steps of Bior3_3; only the last update is longer.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior3_9> {
  static constexpr auto steps = std::tuple{
      update({{bits(0xBFD5555555555555), 1}}),  // -1/3, reading d[i + 1]
      predict({{-0.375, -1}, {-1.125, 0}}),
      update({{0.0008544921875, -4},            // 7/8192
              {bits(0xBF82471C71C71C72), -3},   // -329/36864
              {bits(0x3FA6CAAAAAAAAAAB), -2},   // 547/12288
              {bits(0xBFC312AAAAAAAAAB), -1},   // -1831/12288
              {bits(0x3FDC71C71C71C71C), 0},    // 4/9
              {bits(0x3FC312AAAAAAAAAB), 1},    // 1831/12288
              {bits(0xBFA6CAAAAAAAAAAB), 2},    // -547/12288
              {bits(0x3F82471C71C71C72), 3},    // 329/36864
              {-0.0008544921875, 4}}),          // -7/8192
  };
  // 2.1213203435596424 (3/sqrt(2)), 0.47140452079103173 (1/Ks rounded, one ulp above
  // the double nearest sqrt(2)/3)
  static constexpr ScalePair scale{bits(0x4000F876CCDF6CD9), bits(0x3FDE2B7DDDFEFA67)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
