/*
 * Defines the record methods as thin adapters. Each wraps one lane operation, its strip form and,
 * where that operation extends the signal, the record's boundary rule into a step, then hands the
 * step to a driver template. Four drivers serve the eight methods, because an adjoint shares the
 * driver of the operation that moves data the same way. Level planning and lane traversal happen
 * behind those drivers.
 */
#pragma once
// The record methods; included once per element type by driver_<type>.cpp.
#include <cstdint>
#include <span>

#include "dwt/driver/driver.hpp"
#include "dwt/driver/parallel.hpp"
#include "utils/steps.hpp"

namespace vorl::dwt::driver {

// An operation with its strip form (null where the record has none).
template <class F, class G> utils::AnalysisStep<F, G> analysis(F f, G strip, const BC* bc = nullptr) {
  // The step takes the rule before the strip form, the reverse of the parameters here, where bc
  // comes last so that it can default to null.
  return {f, bc, strip};
}
// Counterpart of analysis for operations that read s and d and write x. A null bc goes with
// operations whose signature has no boundary argument.
template <class F, class G> utils::SynthesisStep<F, G> synthesis(F f, G strip, const BC* bc = nullptr) {
  return {f, bc, strip};
}

template <class T>
void WaveletTransform<T>::par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                                         std::span<const std::uint64_t> in_extents,
                                                         std::span<const std::uint64_t> out_extents,
                                                         const LevelSpec& spec) const {
  // The step holds the address of this record's bc, not a copy, so the record must stay alive and
  // unchanged until the driver returns.
  parallel::general_nd_forward_multilevel<T>(analysis(forward, strips.forward, &bc), input, output, in_extents, out_extents,
                                             spec);
}

// The transpose of a synthesis maps a signal to coefficients, so it runs through the forward
// driver and fills the same packed layout.
template <class T>
void WaveletTransform<T>::par_adj_inverse_ndarray_multilevel(const NdView<const T>& input,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> in_extents,
                                                             std::span<const std::uint64_t> out_extents,
                                                             const LevelSpec& spec) const {
  // No bc is passed: adjoint_inverse has no parameter for it, and the record's rule has no effect
  // on this result.
  parallel::general_nd_forward_multilevel<T>(analysis(adjoint_inverse, strips.adjoint_inverse), input, output, in_extents,
                                             out_extents, spec);
}

// The driver gets the packed shape first and the signal shape second, and swaps them when it
// builds its plan. Both directions thus plan from the signal shape and agree on where each level's
// blocks lie.
template <class T>
void WaveletTransform<T>::par_inverse_ndarray_multilevel(const NdView<T>& workspace, const NdView<T>& output,
                                                         std::span<const std::uint64_t> in_extents,
                                                         std::span<const std::uint64_t> out_extents,
                                                         const LevelSpec& spec) const {
  // The rule plays no part here either, as the inverse works from the coefficients alone.
  parallel::general_nd_inverse_multilevel<T>(synthesis(inverse, strips.inverse), workspace, output, in_extents, out_extents,
                                             spec);
}

template <class T>
void WaveletTransform<T>::par_adj_forward_ndarray_multilevel(const NdView<T>& workspace,
                                                             const NdView<T>& output,
                                                             std::span<const std::uint64_t> in_extents,
                                                             std::span<const std::uint64_t> out_extents,
                                                             const LevelSpec& spec) const {
  // The rule is needed again, to return each extended read to its sources. With Smooth, position
  // -1 has the parts 2 at index 0 and -1 at index 1, so a tap h on coefficient c adds 2hc to x[0]
  // and subtracts hc from x[1].
  parallel::general_nd_inverse_multilevel<T>(synthesis(adjoint_forward, strips.adjoint_forward, &bc), workspace, output, in_extents,
                                             out_extents, spec);
}

// One extents list describes both arrays, and the driver passes it to the plan twice, as signal
// shape and as coefficient shape.
template <class T>
void WaveletTransformPer<T>::par_forward_ndarray_multilevel(const NdView<const T>& input,
                                                            const NdView<T>& output,
                                                            std::span<const std::uint64_t> extents,
                                                            std::span<const std::uint64_t> axes,
                                                            std::uint64_t level) const {
  // The record's width is not handed on because the periodic level rule takes none.
  parallel::general_nd_per_forward_multilevel<T>(analysis(forward_per, strips.forward_per), input, output, extents, axes, level);
}

template <class T>
void WaveletTransformPer<T>::par_adj_inverse_ndarray_multilevel(const NdView<const T>& input,
                                                                const NdView<T>& output,
                                                                std::span<const std::uint64_t> extents,
                                                                std::span<const std::uint64_t> axes,
                                                                std::uint64_t level) const {
  // Same driver and layout as the periodic forward; only the lane operation differs.
  parallel::general_nd_per_forward_multilevel<T>(analysis(adjoint_inverse_per, strips.adjoint_inverse_per), input, output, extents, axes,
                                                 level);
}

// The input stays untouched: the driver copies it into the output before any level runs, and the
// levels then rewrite that copy.
template <class T>
void WaveletTransformPer<T>::par_inverse_ndarray_multilevel(const NdView<const T>& input,
                                                            const NdView<T>& output,
                                                            std::span<const std::uint64_t> extents,
                                                            std::span<const std::uint64_t> axes,
                                                            std::uint64_t level) const {
  parallel::general_nd_per_inverse_multilevel<T>(synthesis(inverse_per, strips.inverse_per), input, output, extents, axes, level);
}

template <class T>
void WaveletTransformPer<T>::par_adj_forward_ndarray_multilevel(const NdView<const T>& input,
                                                                const NdView<T>& output,
                                                                std::span<const std::uint64_t> extents,
                                                                std::span<const std::uint64_t> axes,
                                                                std::uint64_t level) const {
  // No scatter through a boundary rule is needed, unlike in the packed adjoint: the periodic
  // adjoint is the inverse kernel run with reversed analysis filters, so the synthesis driver
  // serves it as it stands.
  parallel::general_nd_per_inverse_multilevel<T>(synthesis(adjoint_forward_per, strips.adjoint_forward_per), input, output, extents, axes,
                                                 level);
}

}  // namespace vorl::dwt::driver
