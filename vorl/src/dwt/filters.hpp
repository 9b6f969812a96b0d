#pragma once
// The four filters of every wavelet.  Each wavelet states its two analysis
// filters (FilterBank<Wavelet>); the synthesis pair follows from them by exact
// sign flips, so every stored bit, signed zeros included, is fixed by the
// analysis literals alone.
#include <array>
#include <cstddef>

#include "wavelets.hpp"

namespace vorl::dwt {

template <std::size_t W> using Taps = std::array<double, W>;

// Specialised once per wavelet with `analysis_lowpass` and `analysis_highpass`.
template <class Wavelet> struct FilterBank;

// f read backwards, every bit kept.
template <std::size_t W> constexpr Taps<W> reversed(const Taps<W>& f) {
  Taps<W> r{};
  for (std::size_t m = 0; m < W; ++m) r[m] = f[W - 1 - m];
  return r;
}

// f[n] negated at the even positions (negate_even) or at the odd ones.  A
// negation, never a multiplication, so +0.0 becomes -0.0.
template <std::size_t W> constexpr Taps<W> alternate_signs(const Taps<W>& f, bool negate_even) {
  Taps<W> r{};
  for (std::size_t n = 0; n < W; ++n) r[n] = ((n % 2 == 0) == negate_even) ? -f[n] : f[n];
  return r;
}

// Highpass of an orthogonal wavelet: the lowpass reversed, signs alternating
// with a negative first.
template <std::size_t W> constexpr Taps<W> quadrature_mirror(const Taps<W>& lowpass) {
  return alternate_signs(reversed(lowpass), true);
}

}  // namespace vorl::dwt

#include "filters/biorthogonal.hpp"
#include "filters/orthogonal.hpp"
