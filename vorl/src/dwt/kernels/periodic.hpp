#pragma once
// dwt_per_forward and dwt_per_inverse: one periodic level.  Of an odd lane
// the last sample and the last approximation coefficient are one value passed
// across unchanged; the filters run on the first n' = 2 len(d) samples, which
// wrap around (several times when n' < W).  Only the few outputs whose window
// wraps reduce indices; the rest go to the vector engine.
#include <algorithm>

#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"

namespace vorl::dwt {

template <class T, std::size_t W>
void dwt_per_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> x, std::span<T> s,
                     std::span<T> d, std::source_location caller) {
  using namespace detail;
  check_periodic(s.size(), d.size(), x.size(), caller);
  using R = Real<T>;
  constexpr int C = channels<T>;
  const std::size_t m = d.size();
  if (s.size() == m + 1) s[m] = x[x.size() - 1];
  if (m == 0) return;
  const auto taps = window_order<R>(lo, hi);
  const R* xr = components(x);
  R* sr = components(s);
  R* dr = components(d);
  const auto period = static_cast<std::int64_t>(2 * m);
  // Output k reads positions 2k - W/2 + 1 ... 2k + W/2.
  const auto edge = [&](std::size_t k) {
    const std::int64_t first = static_cast<std::int64_t>(2 * k) - std::int64_t{W / 2} + 1;
    for (int ch = 0; ch < C; ++ch) {
      R as = 0, ad = 0;
      for (std::size_t j = 0; j < W; ++j) {
        const R v = xr[C * wrap(first + static_cast<std::int64_t>(j), period) + ch];
        as = as + taps.lo[j] * v;
        ad = ad + taps.hi[j] * v;
      }
      sr[C * k + ch] = as;
      dr[C * k + ch] = ad;
    }
  };
  constexpr std::size_t h = W / 4;  // outputs per end whose window wraps
  const std::size_t lead = std::min(h, m), trail = std::max(h, m > h ? m - h : 0);
  for (std::size_t k = 0; k < lead; ++k) edge(k);
  if (m > 2 * h)
    engine::analysis<R, C, W>(taps, xr + C * (2 * h + 1 - W / 2), sr + C * h, dr + C * h,
                              m - 2 * h);
  for (std::size_t k = trail; k < m; ++k) edge(k);
}

template <class T, std::size_t W>
void dwt_per_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                     std::span<const T> d, std::span<T> x, std::source_location caller) {
  using namespace detail;
  check_periodic(s.size(), d.size(), x.size(), caller);
  using R = Real<T>;
  constexpr int C = channels<T>;
  constexpr std::int64_t half = W / 2;
  const std::size_t m = d.size();
  if (s.size() == m + 1) x[x.size() - 1] = s[m];
  if (m == 0) return;
  const auto taps = pair_order<R>(lo, hi);
  const R* sr = components(s);
  const R* dr = components(d);
  R* xr = components(x);
  const auto sm = static_cast<std::int64_t>(m);
  // Sample i takes the W/2 coefficients from k0 = floor((i + 1 - W/2) / 2) on,
  // each index wrapped; it is output r of the pair that window k0 gives.
  const auto edge = [&](std::int64_t i) {
    const std::int64_t k0 = floor_half(i + 1 - half);
    const std::int64_t r = i - (2 * k0 + half - 1);
    for (int ch = 0; ch < C; ++ch) {
      R acc = 0;
      for (std::int64_t q = 0; q < half; ++q) {
        const std::int64_t k = wrap(k0 + q, sm);
        acc = acc + (taps.lo[2 * q + r] * sr[C * k + ch] + taps.hi[2 * q + r] * dr[C * k + ch]);
      }
      xr[C * i + ch] = acc;
    }
  };
  const auto n = static_cast<std::int64_t>(2 * m);
  if (sm < half) {
    for (std::int64_t i = 0; i < n; ++i) edge(i);
    return;
  }
  // Windows 0 ... m - W/2 lie inside s and d and give samples W/2 - 1 ... 2m - W/2.
  for (std::int64_t i = 0; i < half - 1; ++i) edge(i);
  engine::synthesis<R, C, W>(taps, sr, dr, xr + C * (half - 1),
                             static_cast<std::size_t>(sm - half + 1));
  for (std::int64_t i = n - half + 1; i < n; ++i) edge(i);
}

}  // namespace vorl::dwt
