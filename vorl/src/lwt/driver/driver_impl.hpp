#pragma once
// The record methods; included once per element type by driver_<type>.cpp.
#include "lwt/driver/driver.hpp"
#include "lwt/driver/parallel.hpp"
#include "utils/steps.hpp"

namespace vorl::lwt::driver {

template <class T>
void WaveletTransform<T>::par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                                         std::span<const std::uint64_t> extents,
                                                         std::span<const std::uint64_t> axes,
                                                         std::uint64_t level, std::source_location where) const {
  parallel::general_nd_forward_multilevel<T>(utils::LiftingStep<LiftingOperation<T>>{forward, &bc}, input,
                                             output, extents, axes, level, where);
}

template <class T>
void WaveletTransform<T>::par_adj_inverse_ndarray_multilevel(const NdView<const T>& input,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> extents,
                                                             std::span<const std::uint64_t> axes,
                                                             std::uint64_t level,
                                                             std::source_location where) const {
  parallel::general_nd_forward_multilevel<T>(utils::LiftingStep<LiftingOperation<T>>{adjoint_inverse, &bc},
                                             input, output, extents, axes, level, where);
}

template <class T>
void WaveletTransform<T>::par_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                                         std::span<const std::uint64_t> extents,
                                                         std::span<const std::uint64_t> axes,
                                                         std::uint64_t level, std::source_location where) const {
  parallel::general_nd_inverse_multilevel<T>(utils::LiftingStep<LiftingOperation<T>>{inverse, &bc}, input,
                                             output, extents, axes, level, where);
}

template <class T>
void WaveletTransform<T>::par_adj_forward_ndarray_multilevel(const NdView<const T>& input,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> extents,
                                                             std::span<const std::uint64_t> axes,
                                                             std::uint64_t level,
                                                             std::source_location where) const {
  parallel::general_nd_inverse_multilevel<T>(utils::LiftingStep<LiftingOperation<T>>{adjoint_forward, &bc},
                                             input, output, extents, axes, level, where);
}

}  // namespace vorl::lwt::driver
