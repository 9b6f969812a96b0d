#pragma once
// dwt_adjoint_forward: the transpose of dwt_forward under a boundary
// condition.  Coefficient k's tap m belongs to position 2k + c - m.  The
// head and tail coefficients, whose windows leave the lane, scatter each tap
// value through the boundary rule's parts; the interior coefficients are
// gathered per sample instead, which adds the very same values to each sample
// in the same order (ascending k), so the interior can run on the vector
// engine.
#include <algorithm>
#include <cstring>
#include <string>

#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"
#include "panic.hpp"

namespace vorl::dwt {

template <class T, std::size_t W>
void dwt_adjoint_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                         std::span<const T> d, std::span<T> x,
                         const boundarys::BoundaryCondition& bc, std::source_location caller) {
  using namespace detail;
  check_nonperiodic(s.size(), d.size(), x.size(), W, caller);
  using R = Real<T>;
  constexpr int C = channels<T>;
  constexpr std::int64_t width = W, c = phase(W), half = W / 2, head = half - c;
  const std::size_t n = x.size();
  const auto sn = static_cast<std::int64_t>(n);
  const auto count = static_cast<std::int64_t>(s.size());
  const R* sr = components(s);
  const R* dr = components(d);
  R* xr = components(x);
  std::memset(static_cast<void*>(xr), 0, n * sizeof(T));
  if (n == 0) return;  // no position has a part
  const auto taps = stored_order<R>(lo, hi);

  const auto scatter = [&](std::int64_t k) {
    for (std::int64_t m = width - 1; m >= 0; --m) {
      const auto parts = boundarys::get_parts<R>(bc, n, 2 * k + c - m);
      for (int ch = 0; ch < C; ++ch) {
        const R v = taps.lo[m] * sr[C * k + ch] + taps.hi[m] * dr[C * k + ch];
        for (const auto& part : parts) {
          if (part.index >= n) [[unlikely]]
            panic("index out of bounds: the len is " + std::to_string(n) +
                  " but the index is " + std::to_string(part.index));
          R& out = xr[C * part.index + ch];
          out = out + (part.weight ? v * *part.weight : v);
        }
      }
    }
  };

  // Interior coefficients head ... tail - 1: every position inside the lane.
  const std::int64_t tail = sn >= width - 1 - c ? floor_half(sn - 1 - c) + 1 : head;
  for (std::int64_t k = 0; k < head; ++k) scatter(k);
  if (tail > head) {
    // Sample j takes tap m = 2k + c - j of the interior k around it, k ascending.
    const auto gather = [&](std::int64_t j) {
      const std::int64_t k0 = std::max(head, floor_half(j - c + 1));
      const std::int64_t k1 = std::min(tail - 1, floor_half(j - c + width - 1));
      for (int ch = 0; ch < C; ++ch) {
        R acc = xr[C * j + ch];
        for (std::int64_t k = k0; k <= k1; ++k) {
          const std::int64_t m = 2 * k + c - j;
          acc = acc + (taps.lo[m] * sr[C * k + ch] + taps.hi[m] * dr[C * k + ch]);
        }
        xr[C * j + ch] = acc;
      }
    };
    // Window w (coefficients w ... w + W/2 - 1) feeds samples 2w - 1 + c and
    // 2w + c in full when it lies inside head ... tail - 1.
    const std::int64_t lowest = 1 - c, highest = 2 * (tail - 1) + c;
    std::int64_t whole = tail - head - half + 1;
    if (whole > 0) {
      const std::int64_t from = 2 * head - 1 + c, to = from + 2 * whole;  // samples [from, to)
      engine::TapPair<R, W> gathered;
      for (std::size_t q = 0; q < W / 2; ++q)
        for (std::size_t r = 0; r < 2; ++r) {
          gathered.lo[2 * q + r] = taps.lo[2 * q + 1 - r];
          gathered.hi[2 * q + r] = taps.hi[2 * q + 1 - r];
        }
      for (std::int64_t j = lowest; j < from; ++j) gather(j);
      engine::synthesis_add<R, C, W>(gathered, sr + C * head, dr + C * head, xr + C * from,
                                     static_cast<std::size_t>(whole));
      for (std::int64_t j = to; j <= highest; ++j) gather(j);
    } else {
      for (std::int64_t j = lowest; j <= highest; ++j) gather(j);
    }
  }
  for (std::int64_t k = std::max(tail, head); k < count; ++k) scatter(k);
}

}  // namespace vorl::dwt
