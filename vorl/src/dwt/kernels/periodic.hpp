#pragma once
// dwt_per_forward and dwt_per_inverse: one periodic level.  Of an odd lane
// the last sample and the last approximation coefficient are one value passed
// across unchanged; the filters run on the first n' = 2 len(d) samples, which
// wrap around (several times when n' < W).  Only the few outputs whose window
// wraps reduce indices; the rest go to the vector engine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <span>
#include <type_traits>

#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"

namespace vorl::dwt {
namespace detail {

template <std::size_t W, class In, class Out>
void per_analysis(const Taps<W>& lo, const Taps<W>& hi, In x, std::size_t n, Out s, Out d, std::size_t m) {
  using R = std::remove_const_t<std::remove_reference_t<decltype(x(0, 0))>>;
  const auto sm = static_cast<std::int64_t>(m);
  if (n == 2 * m + 1)
    for (std::size_t ch = 0; ch < x.width(); ++ch) s(sm, ch) = x(static_cast<std::int64_t>(n) - 1, ch);
  if (m == 0) return;
  const auto taps = window_order<R>(lo, hi);
  const std::int64_t period = 2 * sm;
  // Output k reads positions 2k - W/2 + 1 ... 2k + W/2.
  const auto edge = [&](std::int64_t k) {
    const std::int64_t first = 2 * k - std::int64_t{W / 2} + 1;
    for (std::size_t ch = 0; ch < x.width(); ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < W; ++j) {
        const R v = x(wrap(first + static_cast<std::int64_t>(j), period), ch);
        as = as + taps.lo[j] * v;
        ad = ad + taps.hi[j] * v;
      }
      s(k, ch) = as;
      d(k, ch) = ad;
    }
  };
  constexpr std::int64_t h = W / 4;  // outputs per end whose window wraps
  const std::int64_t lead = std::min(h, sm), trail = std::max(h, sm > h ? sm - h : 0);
  for (std::int64_t k = 0; k < lead; ++k) edge(k);
  if (sm > 2 * h)
    run_analysis<W>(taps, x.from(2 * h + 1 - std::int64_t{W / 2}), s.from(h), d.from(h),
                    static_cast<std::size_t>(sm - 2 * h));
  for (std::int64_t k = trail; k < sm; ++k) edge(k);
}

template <std::size_t W, class In, class Out>
void per_synthesis(const Taps<W>& lo, const Taps<W>& hi, In s, In d, std::size_t m, Out x, std::size_t nx) {
  using R = std::remove_const_t<std::remove_reference_t<decltype(x(0, 0))>>;
  constexpr std::int64_t half = W / 2;
  const auto sm = static_cast<std::int64_t>(m);
  if (nx == 2 * m + 1)
    for (std::size_t ch = 0; ch < x.width(); ++ch) x(static_cast<std::int64_t>(nx) - 1, ch) = s(sm, ch);
  if (m == 0) return;
  const auto taps = pair_order<R>(lo, hi);
  // Sample i takes the W/2 coefficients from k0 = floor((i + 1 - W/2) / 2) on,
  // each index wrapped; it is output r of the pair that window k0 gives.
  const auto edge = [&](std::int64_t i) {
    const std::int64_t k0 = floor_half(i + 1 - half);
    const std::int64_t r = i - (2 * k0 + half - 1);
    for (std::size_t ch = 0; ch < x.width(); ++ch) {
      R acc = 0;
      for (std::int64_t q = 0; q < half; ++q) {
        const std::int64_t k = wrap(k0 + q, sm);
        acc = acc + (taps.lo[2 * q + r] * s(k, ch) + taps.hi[2 * q + r] * d(k, ch));
      }
      x(i, ch) = acc;
    }
  };
  const std::int64_t n = 2 * sm;
  if (sm < half) {
    for (std::int64_t i = 0; i < n; ++i) edge(i);
    return;
  }
  // Windows 0 ... m - W/2 lie inside s and d and give samples W/2 - 1 ... 2m - W/2.
  for (std::int64_t i = 0; i < half - 1; ++i) edge(i);
  run_synthesis<false, W>(taps, s, d, x.from(half - 1), static_cast<std::size_t>(sm - half + 1));
  for (std::int64_t i = n - half + 1; i < n; ++i) edge(i);
}

template <std::size_t W, class In, class Out>
void per_analysis_checked(const Taps<W>& lo, const Taps<W>& hi, const In& x, const Out& s, const Out& d,
                          std::source_location caller) {
  check_periodic(size_of(s), size_of(d), size_of(x), caller);
  check_strips(caller, x, s, d);
  per_analysis<W>(lo, hi, layout(x), size_of(x), layout(s), layout(d), size_of(d));
}

template <std::size_t W, class In, class Out>
void per_synthesis_checked(const Taps<W>& lo, const Taps<W>& hi, const In& s, const In& d, const Out& x,
                           std::source_location caller) {
  check_periodic(size_of(s), size_of(d), size_of(x), caller);
  check_strips(caller, s, d, x);
  per_synthesis<W>(lo, hi, layout(s), layout(d), size_of(d), layout(x), size_of(x));
}

}  // namespace detail

template <class T, std::size_t W>
void dwt_per_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                     std::span<T> d, std::source_location caller) {
  detail::per_analysis_checked<W>(lo, hi, x, s, d, caller);
}

template <class T, std::size_t W>
void dwt_per_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                     std::span<const T> d, std::span<T> x, std::source_location caller) {
  detail::per_synthesis_checked<W>(lo, hi, s, d, x, caller);
}

template <class T, std::size_t W>
void dwt_per_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& x, const Strip<T>& s,
                           const Strip<T>& d, std::source_location caller) {
  detail::per_analysis_checked<W>(lo, hi, x, s, d, caller);
}

template <class T, std::size_t W>
void dwt_per_inverse(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s,
                           const Strip<const T>& d, const Strip<T>& x, std::source_location caller) {
  detail::per_synthesis_checked<W>(lo, hi, s, d, x, caller);
}

}  // namespace vorl::dwt
