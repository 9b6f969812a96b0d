#pragma once
// Lifting definition of Daubechies9: ten steps, then the scale pair.
// Step 10 reads s eight places ahead (offset +8), the only step that looks
// forward into s; the factorisation is kept as it stands, so this transform
// is not asserted to be orthogonal.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::daubechies::Daubechies9> {
  static constexpr auto steps = std::tuple{
      update({{6.403566670295305, 0}}),
      predict({{0.04786204575761497, -1}, {-0.15244530713811316, 0}}),
      update({{-16.74952897738888, 1}, {8.813747556220852, 2}}),
      predict({{0.034034770791600964, -3}, {-0.059920890003380606, -2}}),
      update({{-7.794655968584667, 3}, {4.1655685616897316, 4}}),
      predict({{0.01010588074092833, -5}, {-0.0224419008121378, -4}}),
      update({{-2.0268651728832596, 5}, {0.6803854048209894, 6}}),
      predict({{0.0007376145555678709, -7}, {-0.003455176759423576, -6}}),
      update({{-0.14557598070728742, 7}, {0.014516049365916302, 8}}),
      predict({{-7.355875380102438e-05, 8}}),
  };
  static constexpr ScalePair scale{0.2668064753941648, 3.7480349700008464};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
