#pragma once
// Lifting definition of Symlet4: five steps, then the scale pair.  The last
// step reaches three samples back into s.
#include <source_location>
#include <tuple>

#include "../step.hpp"
#include "../../wavelets.hpp"

namespace vorl::lwt {

template <> struct LiftingDefinition<vorl::symlet::Symlet4> {
  static constexpr auto steps = std::tuple{
      predict({{-0.3911469419689111, 0}}),
      update({{0.3392439918648426, 0}, {0.12439028293386833, 1}}),
      predict({{-4.501012887716604, -1}, {-0.8991460629763234, 0}}),
      update({{0.230468835791148, 1}, {-0.12315772483558327, 2}}),
      predict({{2.327408075468084, -3}, {8.119669321067839, -2}}),
  };
  static constexpr ScalePair scale{2.3393164093471213, 0.42747530689065255};
  static constexpr std::source_location where = std::source_location::current();
};

}  // namespace vorl::lwt
