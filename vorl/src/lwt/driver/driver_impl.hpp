/*
 * Binds one of the record's lane operations, its strip form and the boundary condition into a
 * step, then hands that step to a shared multilevel driver. The choice of driver fixes the
 * direction: samples to coefficients for forward and adjoint_inverse, coefficients to samples for
 * inverse and adjoint_forward. The methods keep no state of their own and pass views, extents,
 * axes and level through unchanged.
 */
#pragma once
// The record methods; included once per element type by driver_<type>.cpp.
#include <cstdint>
#include <source_location>
#include <span>

#include "lwt/driver/driver.hpp"
#include "lwt/driver/parallel.hpp"
#include "utils/steps.hpp"

namespace vorl::lwt::driver {

// The result carries the address of bc, not a copy, so bc must outlive it; the methods below pass
// the record's own member and use the step within the same call.
template <class T>
utils::LiftingStep<LiftingOperation<T>, LiftingStripOperation<T>> step(LiftingOperation<T> f,
                                                                        LiftingStripOperation<T> strip,
                                                                        const boundarys::BoundaryCondition& bc) {
  return {f, &bc, strip};
}

// With length 10 and level 2, the first pass leaves 5 evens and 5 odds, and the second splits the
// leading 5 into 3 and 2, giving [3 | 2 | 5].
template <class T>
void WaveletTransform<T>::par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                                         std::span<const std::uint64_t> extents,
                                                         std::span<const std::uint64_t> axes,
                                                         std::uint64_t level, std::source_location where) const {
  parallel::general_nd_forward_multilevel<T>(step(forward, strips.forward, bc), input,
                                             output, extents, axes, level, where);
}

// The adjoint of a synthesis maps samples to coefficients, so it needs the analysis driver despite
// the word inverse in its name.
template <class T>
void WaveletTransform<T>::par_adj_inverse_ndarray_multilevel(const NdView<const T>& input,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> extents,
                                                             std::span<const std::uint64_t> axes,
                                                             std::uint64_t level,
                                                             std::source_location where) const {
  parallel::general_nd_forward_multilevel<T>(step(adjoint_inverse, strips.adjoint_inverse, bc),
                                             input, output, extents, axes, level, where);
}

// Levels are undone coarsest first: for length 10 and level 2, the leading 5 must be rebuilt from
// 3 and 2 before they can serve as the evens of the full 10.
template <class T>
void WaveletTransform<T>::par_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                                         std::span<const std::uint64_t> extents,
                                                         std::span<const std::uint64_t> axes,
                                                         std::uint64_t level, std::source_location where) const {
  parallel::general_nd_inverse_multilevel<T>(step(inverse, strips.inverse, bc), input,
                                             output, extents, axes, level, where);
}

// It shares the inverse's driver but not its operation, since the two results differ when the
// transform is not orthogonal.
template <class T>
void WaveletTransform<T>::par_adj_forward_ndarray_multilevel(const NdView<const T>& input,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> extents,
                                                             std::span<const std::uint64_t> axes,
                                                             std::uint64_t level,
                                                             std::source_location where) const {
  parallel::general_nd_inverse_multilevel<T>(step(adjoint_forward, strips.adjoint_forward, bc),
                                             input, output, extents, axes, level, where);
}

}  // namespace vorl::lwt::driver
