#pragma once
// dwt_inverse: the non-periodic synthesis.  The coefficient length already
// holds every coefficient a sample needs, so there are no edge rules: the
// samples come in pairs from windows of W/2 coefficient pairs, window w
// giving x[2w - 1 + c] (even taps) and x[2w + c] (odd taps); only a lone first
// and a lone last sample fall outside the run of whole windows.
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
void synthesis(const Taps<W>& lo, const Taps<W>& hi, In s, In d, Out x, std::size_t n,
               std::source_location caller) {
  using R = std::remove_const_t<std::remove_reference_t<decltype(x(0, 0))>>;
  constexpr std::int64_t c = phase(W);
  // With c = 0 the first sample stands alone ahead of the windows.
  if (c == 0 && n == 0) fail("mid > len", caller);
  const auto taps = pair_order<R>(lo, hi);
  // Sample 2w - 1 + c + r from window w.
  const auto lone = [&](std::int64_t w, std::size_t r) {
    synthesis_point<false>(taps, s.from(w), d.from(w), x.from(2 * w + c + static_cast<std::int64_t>(r) - 1), r);
  };
  const std::int64_t first = 1 - c;  // the first whole window
  if (c == 0) lone(0, 1);
  const auto whole = static_cast<std::int64_t>((n - 1 + static_cast<std::size_t>(c)) / 2);
  run_synthesis<false, W>(taps, s.from(first), d.from(first), x.from(2 * first + c - 1),
                          static_cast<std::size_t>(whole));
  if ((n + static_cast<std::size_t>(c)) % 2 == 0) lone(first + whole, 0);
}

template <std::size_t W, class In, class Out>
void synthesis_checked(const Taps<W>& lo, const Taps<W>& hi, const In& s, const In& d, const Out& x,
                       std::source_location caller) {
  check_nonperiodic(size_of(s), size_of(d), size_of(x), W, caller);
  check_strips(caller, s, d, x);
  synthesis<W>(lo, hi, layout(s), layout(d), layout(x), size_of(x), caller);
}

}  // namespace detail

template <class T, std::size_t W>
void dwt_inverse(const Taps<W>& lo, const Taps<W>& hi, std::span<const T> s,
                 std::span<const T> d, std::span<T> x, std::source_location caller) {
  detail::synthesis_checked<W>(lo, hi, s, d, x, caller);
}

template <class T, std::size_t W>
void dwt_inverse(const Taps<W>& lo, const Taps<W>& hi, const Strip<const T>& s, const Strip<const T>& d,
                       const Strip<T>& x, std::source_location caller) {
  detail::synthesis_checked<W>(lo, hi, s, d, x, caller);
}

}  // namespace vorl::dwt
