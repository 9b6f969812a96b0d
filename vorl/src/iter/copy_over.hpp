#pragma once
// Block copy: the leading block `block` of `src` into `dst`, on the worker
// pool, for any strides and memory orders.  Elements of `dst` outside the
// block keep their values.  The lanes run along the destination's axis of
// smallest |stride| (lowest axis on ties).  src and dst must not overlap.
// Failures (empty or rank-0 arrays, a block of the wrong rank or too large)
// are internal errors raised before anything is copied, source checked first.
#include <cstdint>
#include <vector>

#include "lib.hpp"
#include "ndarray.hpp"

namespace vorl::iter::parallel {

template <class T>
void copy_over(const NdView<const T>& src, const NdView<T>& dst,
               const std::vector<std::uint64_t>& block);

template <class T>
void copy_over(const NdView<T>& src, const NdView<T>& dst, const std::vector<std::uint64_t>& block) {
  copy_over<T>(src.as_const(), dst, block);
}

extern template void copy_over<float>(const NdView<const float>&, const NdView<float>&,
                                      const std::vector<std::uint64_t>&);
extern template void copy_over<double>(const NdView<const double>&, const NdView<double>&,
                                       const std::vector<std::uint64_t>&);
extern template void copy_over<c64>(const NdView<const c64>&, const NdView<c64>&,
                                    const std::vector<std::uint64_t>&);
extern template void copy_over<c128>(const NdView<const c128>&, const NdView<c128>&,
                                     const std::vector<std::uint64_t>&);

}  // namespace vorl::iter::parallel
