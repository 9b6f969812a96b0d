#pragma once
// Definitions shared by every part of the core: element types, the
// maximum-level rule and the one-level coefficient lengths.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace vorl {

using c64 = std::complex<float>;   // NumPy complex64
using c128 = std::complex<double>; // NumPy complex128

template <class T> struct component { using type = T; };
template <class R> struct component<std::complex<R>> { using type = R; };
// The real type each element is made of (float for float32 and complex64).
template <class T> using component_t = typename component<T>::type;

template <class T> inline constexpr bool is_complex_v = !std::is_same_v<T, component_t<T>>;
// Real components per element: 1 for real types, 2 for complex.
template <class T> inline constexpr std::size_t components_v = is_complex_v<T> ? 2 : 1;

// Maximum level of a length n for a wavelet of width w: halvings performed
// while n >= 2(w-1), counting the first; 0 when n < 2(w-1).
constexpr std::uint64_t max_level(std::uint64_t n, std::uint64_t w) {
  const std::uint64_t min_len = 2 * (w - 1);
  std::uint64_t level = 0;
  // Every width is at least 2, so min_len >= 2 and each halving shrinks n.
  while (n >= min_len) {
    n = n / 2 + n % 2;
    ++level;
  }
  return level;
}

// Coefficient length of one non-periodic level of length n for width w.
constexpr std::uint64_t dwt_coeff_len(std::uint64_t n, std::uint64_t w) {
  // floor((n + k) / 2) without overflowing for n near 2^64.
  const std::uint64_t k = ((w / 2) % 2 == 1) ? w - 1 : w;
  return n / 2 + (n % 2 + k) / 2;
}

}  // namespace vorl
