#pragma once
// Long contiguous copies and fills (a lane of a 1-d array, millions of
// elements) split over the worker pool: one thread cannot stream memory at
// the machine's bandwidth.  Short ones run inline.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "iter/pool.hpp"

namespace vorl::iter {

inline constexpr std::size_t BULK_PIECE = std::size_t{1} << 16;  // elements

template <class F> void in_bulk_pieces(std::size_t n, const F& f) {
  if (n <= BULK_PIECE) {
    f(0, n);
    return;
  }
  pool::for_each_stretch(
      (n + BULK_PIECE - 1) / BULK_PIECE,
      [&](std::uint64_t b, std::uint64_t e) {
        f(b * BULK_PIECE, std::min<std::size_t>(n, e * BULK_PIECE) - b * BULK_PIECE);
      },
      BULK_PIECE);
}

template <class T> void bulk_copy(const T* src, std::size_t n, T* dst) {
  in_bulk_pieces(n, [&](std::size_t j, std::size_t len) { std::copy_n(src + j, len, dst + j); });
}

template <class T> void bulk_fill(T* dst, std::size_t n, const T& value) {
  in_bulk_pieces(n, [&](std::size_t j, std::size_t len) { std::fill_n(dst + j, len, value); });
}

}  // namespace vorl::iter
