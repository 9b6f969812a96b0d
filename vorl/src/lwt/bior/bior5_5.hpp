/*
 * Fixes at compile time the ordered lifting steps and the scale pair that generic lifting code
 * looks up by wavelet type.
 */
#pragma once
// Lifting definition of Bior5_5.
// Two predict and two update steps.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {
template <> struct LiftingDefinition<vorl::bior::Bior5_5> {
  // Order matters, since each step reads the half the previous one changed. For a constant signal
  // of ones, d becomes 0.8, s 1/3, then d 0, and Ks brings s to sqrt(2).
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFC999999999999A), 0}}),           // -1/5
      update({{bits(0xBFCAAAAAAAAAAAAB), 0}, {-0.625, 1}}),  // -5/24, -5/8
      predict({{bits(0xBFECCCCCCCCCCCCD), -1}, {-1.5, 0}}),  // -9/10, -3/2
      update({{bits(0x3F8F1C71C71C71C7), -2},   // 35/2304
              {bits(0xBFB98E38E38E38E4), -1},   // -115/1152
              {bits(0x3FD5555555555555), 0},    // 1/3
              {bits(0x3FB98E38E38E38E4), 1},    // 115/1152
              {bits(0xBF8F1C71C71C71C7), 2}}),  // -35/2304
  };
  // 4.242640687119285 (3*sqrt(2)), 0.23570226039551587 (1/Ks rounded)
  static constexpr ScalePair scale{bits(0x4010F876CCDF6CD9), bits(0x3FCE2B7DDDFEFA67)};
  static constexpr std::source_location where = std::source_location::current();
};
}  // namespace vorl::lwt
