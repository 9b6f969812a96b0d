#pragma once
// The scalar path: every interior element in the fused class, one rounding
// per tap.  Compiled for the baseline instruction set.
#include "plain_loops.hpp"

namespace vorl::lwt {

struct ScalarPath : PlainLoops<ScalarPath> {
  static constexpr bool lane_code = false;
};

}  // namespace vorl::lwt

#include "path_unit.hpp"
