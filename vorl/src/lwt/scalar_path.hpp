#pragma once
// The scalar path: every interior element in the fused class, one rounding
// per tap.  Compiled for the baseline instruction set.
#include "engine_impl.hpp"

namespace vorl::lwt {

struct ScalarPath {
  // n components of target t; tap k of component j reads x[j + C * off[k]].
  template <class S, std::size_t C, class R> static void interior(R* t, const R* x, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) t[j] = Engine<ScalarPath>::fused_taps<S, C>(t[j], x + j);
  }
};

}  // namespace vorl::lwt
