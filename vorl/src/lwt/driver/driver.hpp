#pragma once
// The multilevel lifting transform over any axes of an N-d strided array.
// A call fills a WaveletTransform with its wavelet's four lane operations and
// runs one of its methods, which fixes both the operation and the direction.
#include <cstdint>
#include <source_location>
#include <span>

#include "boundarys.hpp"
#include "iter/strip.hpp"
#include "lib.hpp"
#include "ndarray.hpp"

namespace vorl::lwt::driver {

// One lifting operation on the even half s and the odd half d of a lane.
template <class T>
using LiftingOperation = void (*)(std::span<T> s, std::span<T> d,
                                  const boundarys::BoundaryCondition& bc);
// The same on every lane of a strip (the strips of the lanes' halves).
template <class T>
using LiftingStripOperation = void (*)(iter::Strip<T> s, iter::Strip<T> d, const boundarys::BoundaryCondition& bc);

template <class T> struct WaveletTransform {
  LiftingOperation<T> forward;
  LiftingOperation<T> inverse;
  LiftingOperation<T> adjoint_forward;
  LiftingOperation<T> adjoint_inverse;
  std::uint64_t width;
  boundarys::BoundaryCondition bc;
  // The strip forms; null ones leave every lane to the lane forms above.
  struct {
    LiftingStripOperation<T> forward = nullptr;
    LiftingStripOperation<T> inverse = nullptr;
    LiftingStripOperation<T> adjoint_forward = nullptr;
    LiftingStripOperation<T> adjoint_inverse = nullptr;
  } strips{};

  // Analysis direction (forward / adjoint_inverse) and synthesis direction
  // (inverse / adjoint_forward).  `extents` are the input's; `axes` are below
  // the rank, in the caller's order, possibly repeated or empty.
  void par_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                      std::span<const std::uint64_t> extents,
                                      std::span<const std::uint64_t> axes, std::uint64_t level,
                                      std::source_location where) const;
  void par_adj_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                          std::span<const std::uint64_t> extents,
                                          std::span<const std::uint64_t> axes,
                                          std::uint64_t level, std::source_location where) const;
  void par_inverse_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                      std::span<const std::uint64_t> extents,
                                      std::span<const std::uint64_t> axes, std::uint64_t level,
                                      std::source_location where) const;
  void par_adj_forward_ndarray_multilevel(const NdView<const T>& input, const NdView<T>& output,
                                          std::span<const std::uint64_t> extents,
                                          std::span<const std::uint64_t> axes,
                                          std::uint64_t level, std::source_location where) const;
};

extern template struct WaveletTransform<float>;
extern template struct WaveletTransform<double>;
extern template struct WaveletTransform<c64>;
extern template struct WaveletTransform<c128>;

}  // namespace vorl::lwt::driver
