#pragma once
// What the kernel definitions share: component views of the spans and the
// narrowing of taps into the orders the engines add them in.
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>

#include "dwt/filters.hpp"
#include "dwt/kernels.hpp"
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

// Where a kernel finds value ch of position i of a signal.  A lane: its
// positions next to each other, each the C components of one element (C
// real signals).  A strip: `width` real signals (the components of adjacent
// lanes) per position, positions `step` components apart.  The kernel
// bodies are written once over both; the interior sums go to the engine
// that fits (across outputs for a lane, across the row for a strip).
template <class R, int C> struct LaneOf {
  R* p;
  static constexpr std::size_t width() { return C; }
  R& operator()(std::int64_t i, std::size_t ch) const { return p[C * i + static_cast<std::int64_t>(ch)]; }
  LaneOf from(std::int64_t i) const { return {p + C * i}; }
  LaneOf<const R, C> as_const() const { return {p}; }
};

template <class R> struct StripOf {
  R* p;
  std::ptrdiff_t step;
  std::size_t channels;
  std::size_t width() const { return channels; }
  R& operator()(std::int64_t i, std::size_t ch) const { return p[step * i + static_cast<std::ptrdiff_t>(ch)]; }
  StripOf from(std::int64_t i) const { return {p + step * i, step, channels}; }
  StripOf<const R> as_const() const { return {p, step, channels}; }
};

template <class T> LaneOf<const Real<T>, channels<T>> layout(std::span<const T> v) { return {components(v)}; }
template <class T> LaneOf<Real<T>, channels<T>> layout(std::span<T> v) { return {components(v)}; }
template <class T> StripOf<const Real<T>> layout(const Strip<const T>& v) {
  return {reinterpret_cast<const Real<T>*>(v.data), v.step * channels<T>, v.lanes * channels<T>};
}
template <class T> StripOf<Real<T>> layout(const Strip<T>& v) {
  return {reinterpret_cast<Real<T>*>(v.data), v.step * channels<T>, v.lanes * channels<T>};
}

template <class T> std::size_t size_of(std::span<T> v) { return v.size(); }
template <class T> std::size_t size_of(const Strip<T>& v) { return v.len; }

// The strips of one call are equally wide (lanes never mix between strips).
template <class... T> void check_strips(std::source_location, const std::span<T>&...) {}
template <class T, class... U>
void check_strips(std::source_location caller, const Strip<T>& first, const Strip<U>&... more) {
  (assert_equal(first.lanes, more.lanes, "strips of one call must be equally wide", caller), ...);
}

// Positions [from, from + count) of a signal set to +0.0.
template <class L> void zero_positions(const L& v, std::int64_t from, std::int64_t count) {
  for (std::int64_t i = from; i < from + count; ++i)
    for (std::size_t ch = 0; ch < v.width(); ++ch) v(i, ch) = 0;
}

// The interior engines, by layout.
template <std::size_t W, class R, int C>
void run_analysis(const engine::TapPair<R, W>& taps, LaneOf<const R, C> x, LaneOf<R, C> s, LaneOf<R, C> d,
                  std::size_t count) {
  engine::analysis<R, C, W>(taps, x.p, s.p, d.p, count);
}
template <std::size_t W, class R>
void run_analysis(const engine::TapPair<R, W>& taps, StripOf<const R> x, StripOf<R> s, StripOf<R> d,
                  std::size_t count) {
  engine::strip_analysis<R, W>(taps, x.p, x.step, s.p, s.step, d.p, d.step, x.channels, count);
}
template <bool Add, std::size_t W, class R, int C>
void run_synthesis(const engine::TapPair<R, W>& taps, LaneOf<const R, C> s, LaneOf<const R, C> d, LaneOf<R, C> x,
                   std::size_t count) {
  if constexpr (Add) engine::synthesis_add<R, C, W>(taps, s.p, d.p, x.p, count);
  else engine::synthesis<R, C, W>(taps, s.p, d.p, x.p, count);
}
template <bool Add, std::size_t W, class R>
void run_synthesis(const engine::TapPair<R, W>& taps, StripOf<const R> s, StripOf<const R> d, StripOf<R> x,
                   std::size_t count) {
  engine::strip_synthesis<R, W, Add>(taps, s.p, s.step, d.p, d.step, x.p, x.step, x.channels, count);
}

// One output of the synthesis engines: x(0) as pair member r of the window
// s(0 ... W/2 - 1), d(0 ... W/2 - 1).  For lone samples at the ends.
template <bool Add, std::size_t W, class R, class In, class Out>
void synthesis_point(const engine::TapPair<R, W>& taps, const In& s, const In& d, const Out& x, std::size_t r) {
  for (std::size_t ch = 0; ch < x.width(); ++ch) {
    R acc = Add ? x(0, ch) : R(0);
    for (std::size_t q = 0; q < W / 2; ++q) {
      const auto k = static_cast<std::int64_t>(q);
      acc = acc + (taps.lo[2 * q + r] * s(k, ch) + taps.hi[2 * q + r] * d(k, ch));
    }
    x(0, ch) = acc;
  }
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
