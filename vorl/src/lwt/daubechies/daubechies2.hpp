#pragma once
// Lifting definition of Daubechies2: the nearest doubles to -sqrt(3),
// sqrt(3)/4, (sqrt(3) - 2)/4, and the scale pair (sqrt(3) + 1)/sqrt(2),
// (sqrt(3) - 1)/sqrt(2).  Ks * Kd rounds to 0.9999999999999999, not 1; the
// inverse multiplies by these very constants, never by reciprocals.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies2> {
  static constexpr std::source_location where = std::source_location::current();
  static constexpr auto steps = std::tuple{
      predict({{bits(0xBFFBB67AE8584CAA), 0}}),  // -1.7320508075688772
      update({{bits(0x3FDBB67AE8584CAA), 0},     // 0.4330127018922193
              {bits(0xBFB126145E9ECD56), 1}}),   // -0.06698729810778067
      predict({{bits(0x3FF0000000000000), -1}}), // 1.0
  };
  // Ks 1.9318516525781366, Kd 0.5176380902050415.
  static constexpr ScalePair scale{bits(0x3FFEE8DD4748BF15), bits(0x3FE0907DC1930690)};
};

}  // namespace vorl::lwt
