/*
 * Declares two records that pair one-lane function pointers with methods running them over a whole
 * array. The methods are const and read the pointers through the record, so one filled record can
 * serve several calls. Analysis methods go from signal to coefficients and synthesis methods back;
 * an adjoint goes the opposite way to the operation it transposes. The bodies are compiled
 * elsewhere, once per element type.
 */
#pragma once
// The multilevel discrete transforms over any axes of an N-d strided array:
// non-periodic (packed layout, larger than the signal) and periodic (same
// shape).  A call fills a record with its wavelet's four one-level operations
// and runs one of its methods, which fixes the operation and the direction.
#include <cstdint>
#include <span>

#include "boundarys.hpp"
#include "dwt/op_tables.hpp"
#include "lib.hpp"
#include "ndarray.hpp"

namespace vorl::dwt::driver {

// The level parameters of the non-periodic drivers.
struct LevelSpec {
  // Borrowed, not copied: the caller's axis list must outlive the driver call.
  std::span<const std::uint64_t> axes;
  std::uint64_t level;
  // Sets the block lengths of the level plan, so it must be the filter length that the packed
  // shape was computed with.
  std::uint64_t width;
};

using BC = boundarys::BoundaryCondition;

// The lane pointers have no default initialiser; the one used by the called method must be set
// first.
template <class T> struct WaveletTransform {
  void (*forward)(std::span<const T> x, std::span<T> s, std::span<T> d, const BC& bc);
  void (*inverse)(std::span<const T> s, std::span<const T> d, std::span<T> x);
  // Needs the same rule as forward, because it scatters where forward gathered: with Symmetric and
  // n = 4, forward reads position -1 from x[0], so the adjoint adds that share back into x[0].
  void (*adjoint_forward)(std::span<const T> s, std::span<const T> d, std::span<T> x, const BC& bc);
  // Takes no rule: its transpose partner never extends a signal, so this one filters x as if zeros
  // surrounded it.
  void (*adjoint_inverse)(std::span<const T> x, std::span<T> s, std::span<T> d);
  // The methods below take the width from LevelSpec instead, so the two have to agree.
  std::uint64_t width;
  BC bc;
  // The same operations in strip form; null ones leave every lane to the
  // lane forms above.
  struct {
    ForwardOp<T, StripForm> forward = nullptr;
    InverseOp<T, StripForm> inverse = nullptr;
    AdjointForwardOp<T, StripForm> adjoint_forward = nullptr;
    AdjointInverseOp<T, StripForm> adjoint_inverse = nullptr;
  } strips{};

  // Analysis direction: signal `input` (extents in_extents) to packed `output`.
  void par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                      std::span<const std::uint64_t> in_extents,
                                      std::span<const std::uint64_t> out_extents,
                                      const LevelSpec& spec) const;
  void par_adj_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                          std::span<const std::uint64_t> in_extents,
                                          std::span<const std::uint64_t> out_extents,
                                          const LevelSpec& spec) const;
  // Synthesis direction: packed `workspace` (overwritten) to signal `output`.
  void par_inverse_ndarray_multilevel(const NdView<T>& workspace, const NdView<T>& output,
                                      std::span<const std::uint64_t> in_extents,
                                      std::span<const std::uint64_t> out_extents,
                                      const LevelSpec& spec) const;
  // As in the other synthesis method, in_extents is the packed shape and out_extents the signal's,
  // the reverse of the analysis pair.
  void par_adj_forward_ndarray_multilevel(const NdView<T>& workspace, const NdView<T>& output,
                                          std::span<const std::uint64_t> in_extents,
                                          std::span<const std::uint64_t> out_extents,
                                          const LevelSpec& spec) const;
};

// The periodic family has no boundary rule and no packed shape: coefficients fill exactly the
// signal's extent. An extent of 5 becomes [3 | 2], then the 3 becomes [2 | 1], and the remaining
// block of 2 is not split further.
template <class T> struct WaveletTransformPer {
  void (*forward_per)(std::span<const T> x, std::span<T> s, std::span<T> d);
  void (*inverse_per)(std::span<const T> s, std::span<const T> d, std::span<T> x);
  void (*adjoint_forward_per)(std::span<const T> s, std::span<const T> d, std::span<T> x);
  void (*adjoint_inverse_per)(std::span<const T> x, std::span<T> s, std::span<T> d);
  // Not read by the methods below, since periodic block lengths depend only on the extent.
  std::uint64_t width;
  struct {
    ForwardPerOp<T, StripForm> forward_per = nullptr;
    InversePerOp<T, StripForm> inverse_per = nullptr;
    AdjointForwardPerOp<T, StripForm> adjoint_forward_per = nullptr;
    AdjointInversePerOp<T, StripForm> adjoint_inverse_per = nullptr;
  } strips{};

  void par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                      std::span<const std::uint64_t> extents,
                                      std::span<const std::uint64_t> axes, std::uint64_t level) const;
  void par_adj_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                          std::span<const std::uint64_t> extents,
                                          std::span<const std::uint64_t> axes,
                                          std::uint64_t level) const;
  // Unlike the packed synthesis this needs no workspace: input and output have equal shapes, so
  // the output itself holds the coefficients while they are rebuilt.
  void par_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                      std::span<const std::uint64_t> extents,
                                      std::span<const std::uint64_t> axes, std::uint64_t level) const;
  void par_adj_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                          std::span<const std::uint64_t> extents,
                                          std::span<const std::uint64_t> axes,
                                          std::uint64_t level) const;
};

// Stops implicit instantiation in every includer; a new element type needs a line here and a
// matching explicit instantiation.
extern template struct WaveletTransform<float>;
extern template struct WaveletTransform<double>;
extern template struct WaveletTransform<c64>;
extern template struct WaveletTransform<c128>;
extern template struct WaveletTransformPer<float>;
extern template struct WaveletTransformPer<double>;
extern template struct WaveletTransformPer<c64>;
extern template struct WaveletTransformPer<c128>;

}  // namespace vorl::dwt::driver
