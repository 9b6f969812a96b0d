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
  // Every interior component is fused.
  template <class R> static std::size_t fused_components(std::size_t n) { return n; }
  // One row of a strip: width components, tap k reading x[c + step * off[k]].
  template <class S, bool Fused, class R> static void strip_row(R* t, const R* x, std::ptrdiff_t step, std::size_t width) {
    for (std::size_t c = 0; c < width; ++c)
      t[c] = Fused ? Engine<ScalarPath>::fused_taps<S, 0>(t[c], x + c, step)
                   : Engine<ScalarPath>::separate_taps<S, 0>(t[c], x + c, step);
  }
};

}  // namespace vorl::lwt
