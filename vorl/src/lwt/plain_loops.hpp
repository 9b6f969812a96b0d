#pragma once
// Interior loops written as plain component loops, each component in the
// class the body gave its row; the compiler vectorises what it can.  The
// scalar path, and the vector path where no hand-written loop exists for
// the processor.
#include <cstddef>

#include "interior.hpp"
#include "taps.hpp"

namespace vorl::lwt {

template <class Path> struct PlainLoops {
  using Arith = TapArith<Path>;

  // Out of line: a step's interior runs it from two places.
  template <class S, class R> [[gnu::noinline]] static void fused(R* t, const R* x, std::ptrdiff_t xs, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) t[j] = Arith::template taps<S, true>(t[j], x + j, xs);
  }

  // Tap by tap over all n components: each component still takes its taps
  // in order, one rounded product and one rounded sum each.
  template <class R>
  [[gnu::noinline]] static void separate(R* __restrict t, const R* x, std::ptrdiff_t xs, std::size_t n,
                                         const TapsView<R>& taps) {
    for (std::size_t k = 0; k < taps.size; ++k) {
      const R c = taps.coef[k];
      const R* src = x + xs * taps.off[k];
      for (std::size_t j = 0; j < n; ++j) t[j] = Arith::separate(c, t[j], src[j]);
    }
  }
  template <class R> static void scale(R* x, std::size_t n, R k) {
    for (std::size_t j = 0; j < n; ++j) x[j] = x[j] * k;
  }
};

}  // namespace vorl::lwt
