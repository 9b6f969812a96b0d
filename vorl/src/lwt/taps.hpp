#pragma once
// The arithmetic of one tap in the two rounding classes.  Tag keeps the
// copies compiled for the wider instruction set apart from the baseline ones
// (each set of units instantiates its own), so that a vector-compiled copy
// can never be linked into baseline code.
#include <cmath>
#include <cstddef>

namespace vorl::lwt {

template <class Tag> struct TapArith {
  // Fused class: a + c*v with one rounding.
  template <class R> [[gnu::always_inline]] static R fused(R c, R a, R v) {
    if (c == R(1)) return a + v;
    if (c == R(-1)) return a - v;
    return std::fma(c, v, a);
  }

  // The rounded product c*v (exact for c = +-1).
  template <class R> [[gnu::always_inline]] static R product(R c, R v) {
    if (c == R(1)) return v;
    if (c == R(-1)) return -v;
    return c * v;
  }

  // Separate class: the product rounded, then the sum rounded.
  template <class R> [[gnu::always_inline]] static R separate(R c, R a, R v) { return a + product(c, v); }

  // Every tap of step S on one component: tap k reads x[step * off[k]].  The
  // tap loops run over the step's constant arrays; unrolled, they fold every
  // coefficient and offset into the code, the +-1 tests too.
  template <class S, bool Fused, class R>
  [[gnu::always_inline]] static R taps(R a, const R* x, std::ptrdiff_t step) {
    #pragma GCC unroll 16
    for (std::size_t k = 0; k < S::K; ++k)
      a = Fused ? fused(S::coef[k], a, x[step * S::off[k]]) : separate(S::coef[k], a, x[step * S::off[k]]);
    return a;
  }
};

}  // namespace vorl::lwt
