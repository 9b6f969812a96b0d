#pragma once
// dwt_inverse: the non-periodic synthesis.  The coefficient length already
// holds every coefficient a sample needs, so there are no edge rules: the
// samples come in pairs from windows of W/2 coefficient pairs, window w
// giving x[2w - 1 + c] (even taps) and x[2w + c] (odd taps); only a lone first
// and a lone last sample fall outside the run of whole windows.
#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"

namespace vorl::dwt {

template <class T, std::size_t W>
void dwt_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                 std::span<const T> d, std::span<T> x, std::source_location caller) {
  using namespace detail;
  check_nonperiodic(s.size(), d.size(), x.size(), W, caller);
  using R = Real<T>;
  constexpr int C = channels<T>;
  constexpr std::size_t c = phase(W);
  const std::size_t n = x.size();
  // With c = 0 the first sample stands alone ahead of the windows.
  if (c == 0 && n == 0) fail("mid > len", caller);
  const auto taps = pair_order<R>(lo, hi);
  const R* sr = components(s);
  const R* dr = components(d);
  R* xr = components(x);
  // Sample 2w - 1 + c + r from window w.
  const auto lone = [&](std::size_t w, std::size_t r) {
    engine::synthesis_point<R, C, W, false>(taps, sr + C * w, dr + C * w,
                                            xr + C * (2 * w + c + r - 1), r);
  };
  const std::size_t first = 1 - c;  // the first whole window
  if (c == 0) lone(0, 1);
  const std::size_t whole = (n - 1 + c) / 2;
  engine::synthesis<R, C, W>(taps, sr + C * first, dr + C * first, xr + C * (2 * first + c - 1),
                             whole);
  if ((n + c) % 2 == 0) lone(first + whole, 0);
}

}  // namespace vorl::dwt
