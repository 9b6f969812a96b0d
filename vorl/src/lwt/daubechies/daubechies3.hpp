#pragma once
// Lifting definition of Daubechies3.  Under Periodic with an even lane it
// reproduces the analysis with the orthonormal six-tap Daubechies filter pair.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies3> {
  static constexpr std::source_location where = std::source_location::current();
  static constexpr auto steps = std::tuple{
      update({{bits(0x4003676B19591EB6), 0}}),    // 2.425497243911958
      predict({{bits(0x3FB44F9731990157), -1},    // 0.07933945618515757
               {bits(0xBFD68D84F64E9024), 0}}),   // -0.35238765767485547
      update({{bits(0xC00729ABED10E167), 1},      // -2.895347454145099
              {bits(0x3FE1F71C6649A2BF), 2}}),    // 0.5614149091535053
      predict({{bits(0xBF94397B94B28637), -2}}),  // -0.019750529242293004
  };
  // Ks 0.4318799915172828, Kd 2.3154580430707044; Ks * Kd rounds to 1.
  static constexpr ScalePair scale{bits(0x3FDBA3EBF9D7435F), bits(0x4002860EDDD1FD9D)};
};

}  // namespace vorl::lwt
