#pragma once
// Software prefetch for walks across a strided axis.  Once the stride spans
// a page, consecutive positions of a lane lie on different pages, where
// hardware prefetchers stop, and each row would wait for memory on its own.
// Asking for the row PREFETCH_ROWS positions ahead keeps that many misses in
// flight (measured: +40-70% on column gathers of large C-order arrays).
#include <cstdint>
#include <type_traits>

namespace vorl::iter {

inline constexpr std::int64_t PREFETCH_ROWS = 16;

// Hint for the element PREFETCH_ROWS * stride elements after p, for reading
// (const E) or writing.  The address is never dereferenced and may lie
// outside the array.
template <class E> inline void prefetch_row_ahead(E* p, std::int64_t stride) {
  const auto addr = reinterpret_cast<std::uintptr_t>(p) +
                    static_cast<std::uintptr_t>(PREFETCH_ROWS * stride *
                                                static_cast<std::int64_t>(sizeof(E)));
  __builtin_prefetch(reinterpret_cast<const void*>(addr), std::is_const_v<E> ? 0 : 1);
}

}  // namespace vorl::iter
