#pragma once
// dwt_adjoint_forward: the transpose of dwt_forward under a boundary
// condition.  Coefficient k's tap m belongs to position 2k + c - m.  The
// head and tail coefficients, whose windows leave the lane, scatter each tap
// value through the boundary rule's parts; the interior coefficients are
// gathered per sample instead, which adds the very same values to each sample
// in the same order (ascending k), so the interior can run on the vector
// engine.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <source_location>
#include <span>
#include <string>
#include <type_traits>

#include "dwt/kernels.hpp"
#include "dwt/kernels/common.hpp"
#include "panic.hpp"

namespace vorl::dwt {
namespace detail {

template <std::size_t W, class In, class Out>
void adjoint_analysis(const Taps<W>& lo, const Taps<W>& hi, In s, In d, std::size_t count, Out x, std::size_t n,
                      const boundarys::BoundaryCondition& bc) {
  using R = std::remove_const_t<std::remove_reference_t<decltype(x(0, 0))>>;
  constexpr std::int64_t width = W, c = phase(W), half = W / 2, head = half - c;
  const auto sn = static_cast<std::int64_t>(n);
  const auto scount = static_cast<std::int64_t>(count);
  zero_positions(x, 0, sn);
  if (n == 0) return;  // no position has a part
  const auto taps = stored_order<R>(lo, hi);

  const auto scatter = [&](std::int64_t k) {
    for (std::int64_t m = width - 1; m >= 0; --m) {
      const auto parts = boundarys::get_parts<R>(bc, n, 2 * k + c - m);
      for (std::size_t ch = 0; ch < x.width(); ++ch) {
        const R v = taps.lo[m] * s(k, ch) + taps.hi[m] * d(k, ch);
        for (const auto& part : parts) {
          if (part.index >= n) [[unlikely]]
            panic("index out of bounds: the len is " + std::to_string(n) +
                  " but the index is " + std::to_string(part.index));
          R& out = x(static_cast<std::int64_t>(part.index), ch);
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
      for (std::size_t ch = 0; ch < x.width(); ++ch) {
        R acc = x(j, ch);
        for (std::int64_t k = k0; k <= k1; ++k) {
          const std::int64_t m = 2 * k + c - j;
          acc = acc + (taps.lo[m] * s(k, ch) + taps.hi[m] * d(k, ch));
        }
        x(j, ch) = acc;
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
      run_synthesis<true, W>(gathered, s.from(head), d.from(head), x.from(from), static_cast<std::size_t>(whole));
      for (std::int64_t j = to; j <= highest; ++j) gather(j);
    } else {
      for (std::int64_t j = lowest; j <= highest; ++j) gather(j);
    }
  }
  for (std::int64_t k = std::max(tail, head); k < scount; ++k) scatter(k);
}

template <std::size_t W, class In, class Out>
void adjoint_analysis_checked(const Taps<W>& lo, const Taps<W>& hi, const In& s, const In& d, const Out& x,
                              const boundarys::BoundaryCondition& bc, std::source_location caller) {
  check_nonperiodic(size_of(s), size_of(d), size_of(x), W, caller);
  check_strips(caller, s, d, x);
  adjoint_analysis<W>(lo, hi, layout(s), layout(d), size_of(s), layout(x), size_of(x), bc);
}

}  // namespace detail

template <class T, std::size_t W>
void dwt_adjoint_forward(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                         std::span<const T> d, std::span<T> x,
                         const boundarys::BoundaryCondition& bc, std::source_location caller) {
  detail::adjoint_analysis_checked<W>(lo, hi, s, d, x, bc, caller);
}

template <class T, std::size_t W>
void dwt_adjoint_forward(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s,
                               const Strip<const T>& d, const Strip<T>& x, const boundarys::BoundaryCondition& bc,
                               std::source_location caller) {
  detail::adjoint_analysis_checked<W>(lo, hi, s, d, x, bc, caller);
}

}  // namespace vorl::dwt
