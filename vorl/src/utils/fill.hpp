#pragma once
// Sets every element of an array to zero, on the worker pool.  An array
// without elements is left alone.
#include "lib.hpp"
#include "ndarray.hpp"

namespace vorl::utils {

template <class T> void fill_zero(const NdView<T>& array);

extern template void fill_zero<float>(const NdView<float>&);
extern template void fill_zero<double>(const NdView<double>&);
extern template void fill_zero<c64>(const NdView<c64>&);
extern template void fill_zero<c128>(const NdView<c128>&);

}  // namespace vorl::utils
