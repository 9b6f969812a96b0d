#pragma once
// What the kernel definitions share: component views of the spans and the
// narrowing of taps into the orders the engines add them in.
#include <cstddef>
#include <cstdint>
#include <span>

#include "dwt/filters.hpp"
#include "dwt/kernels/checks.hpp"
#include "dwt/kernels/engine.hpp"
#include "lib.hpp"

namespace vorl::dwt::detail {

template <class T> using Real = component_t<T>;
template <class T> inline constexpr int channels = static_cast<int>(components_v<T>);

template <class T> const Real<T>* components(std::span<const T> v) {
  return reinterpret_cast<const Real<T>*>(v.data());
}
template <class T> Real<T>* components(std::span<T> v) {
  return reinterpret_cast<Real<T>*>(v.data());
}

// Taps as stored: result[m] = filter[m].
template <class R, std::size_t W>
engine::TapPair<R, W> stored_order(const Taps<W>& lo, const Taps<W>& hi) {
  engine::TapPair<R, W> t;
  for (std::size_t m = 0; m < W; ++m) {
    t.lo[m] = static_cast<R>(lo[m]);
    t.hi[m] = static_cast<R>(hi[m]);
  }
  return t;
}

// Taps in window order, result[j] = filter[W-1-j]: the analysis adds the
// lowest sample position, which meets tap W-1, first.
template <class R, std::size_t W>
engine::TapPair<R, W> window_order(const Taps<W>& lo, const Taps<W>& hi) {
  return stored_order<R>(reversed(lo), reversed(hi));
}

// Taps in synthesis pair order, result[2q + r] = filter[W-2-2q + r]: the
// first sample of a pair takes the even taps, the second the odd ones, both
// from the highest tap down.
template <class R, std::size_t W>
engine::TapPair<R, W> pair_order(const Taps<W>& lo, const Taps<W>& hi) {
  engine::TapPair<R, W> t;
  for (std::size_t q = 0; q < W / 2; ++q)
    for (std::size_t r = 0; r < 2; ++r) {
      t.lo[2 * q + r] = static_cast<R>(lo[W - 2 - 2 * q + r]);
      t.hi[2 * q + r] = static_cast<R>(hi[W - 2 - 2 * q + r]);
    }
  return t;
}

// Euclidean remainder, in [0, n).  Edge windows reach at most a period past
// either end, where no division is needed.
inline std::int64_t wrap(std::int64_t i, std::int64_t n) {
  if (i >= 0 && i < n) return i;
  if (i < 0 && i >= -n) return i + n;
  if (i >= n && i < 2 * n) return i - n;
  const std::int64_t r = i % n;
  return r < 0 ? r + n : r;
}

// floor(a / 2) for signed a.
constexpr std::int64_t floor_half(std::int64_t a) { return a >= 0 ? a / 2 : -((1 - a) / 2); }

}  // namespace vorl::dwt::detail
