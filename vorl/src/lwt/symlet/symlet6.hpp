/*
 * Holds the Symlet6 steps and scale pair as compile-time constants for the step and plan
 * templates. Predict and update steps alternate, so each after the first reads the half that the
 * step before it changed, and reordering them changes the result. The bit patterns fix the
 * coefficients; the decimals beside them are only for reading.
 */
#pragma once
// Lifting definition of Symlet6: seven steps, the last with three taps, then
// the scale pair (both factors negative).
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::symlet::Symlet6> {
  // Offsets must increase within a step, or well_formed stops the build. The farthest, -5, gives
  // make_plan a reach of 5 + 2 = 7.
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFCD01874EF84718), 0}}),                                     // -0.2266091476054093
      update({{bits(0x3FCB96D6F57D00D0), 0}, {bits(0x3FE6D929DFC1DB1C), 1}}),      // 0.2155407618211087, 0.7140092249163419
      predict({{bits(0xBFFF7254DDECFD72), -1}, {bits(0x3FAEA8949BFC7ACE), 0}}),    // -1.9654129666303928, 0.05987991718415274
      update({{bits(0x3FE5E882CF995B78), 1}, {bits(0x3FD3B0C78769802F), 2}}),      // 0.6846326880139335, 0.30766475890959816
      predict({{bits(0xC002E8EEECB873DF), -2}, {bits(0x3FEEA0C480AD4C82), -1}}),   // -2.363736962679908, 0.9571249497625021
      update({{bits(0x3FD7F72AD2A7A074), 2}, {bits(0x3FF84CE140D00F8F), 3}}),      // 0.37446089336163557, 1.5187695056674533
      predict({{bits(0x3FB5934DB47BCD80), -5},                                      // 0.084278923571949
               {bits(0x3FC4C785CFDA3D81), -4},                                      // 0.16233894967124843
               {bits(0xBFE511D716BBFC66), -3}}),                                    // -0.6584277576474846
  };
  // The product ks * kd is 1 up to rounding.
  static constexpr ScalePair scale{bits(0xBFDA1BE966FE6C36), bits(0xC0039C2DC64214AA)};  // -0.40795359666816766, -2.451259182826637
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
