#pragma once
// The lane model: a leading block of an N-d strided array seen as 1-d lanes
// along one axis.  Lanes are numbered in row-major order of the other axes
// (last one fastest); lane k starts at the dot product of its multi-index
// with the remaining strides.
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "ndarray.hpp"

namespace vorl::iter {

// Chunk width: how many lanes make one 32-byte row (8 float32, 4 float64 and
// complex64, 2 complex128).  Strided passes move blocks of several chunks
// (utils/multilevel.hpp), whose rows span whole cache lines; wider chunks
// measured slower there (2-d, one thread: a third slower at 64 bytes).
template <class T> inline constexpr std::size_t chunk_width_v = 32 / sizeof(T);

// Geometry of one lane set.
struct ArrayInfo {
  std::vector<std::uint64_t> shape;   // block extents without the lane axis
  std::vector<std::int64_t> strides;  // array strides without the lane axis
  std::uint64_t lane_len = 0;         // block extent along the lane axis
  std::int64_t lane_stride = 0;       // array stride along the lane axis

  // The lanes of a block with extents `shape` in an array with `strides`.
  // Failures name `where`, the code that asked for the lanes.
  static ArrayInfo make(const std::vector<std::uint64_t>& shape,
                        const std::vector<std::int64_t>& strides, std::size_t axis,
                        std::source_location where = std::source_location::current());

  // L: the product of the lane shape, 1 for an empty one.
  std::uint64_t num_lanes() const;
};

// The multi-index of lane `flat` in a lane shape.  flat == size gives the
// position one step past the last lane along the fastest axis, without carry.
std::vector<std::uint64_t> unravel(std::uint64_t flat, const std::vector<std::uint64_t>& shape);

// Extents printed as "[4, 6]" in error messages.
std::string format_extents(const std::vector<std::uint64_t>& extents);

// Stops the call as a request for the lanes of an array of `arr_shape` along
// axis 0 would: on an empty array, or on one of rank 0.  Callers that must
// refuse such arrays before allocating anything ask here first.
void check_lanes_exist(const std::vector<std::uint64_t>& arr_shape,
                       std::source_location where = std::source_location::current());

namespace detail {
ArrayInfo lane_info_from_ndarray(const std::vector<std::uint64_t>& arr_shape,
                                 const std::vector<std::int64_t>& arr_strides,
                                 const std::vector<std::uint64_t>& shape, std::size_t axis,
                                 std::source_location where);
}  // namespace detail

template <class E> struct LaneParts {
  E* data;         // the array's data pointer, unchanged
  ArrayInfo info;  // lanes of the leading block along the axis
};

// Cuts the leading block `shape` of `array` into lanes along `axis`.  E may
// be const-qualified for a read-only array.  Failures are internal errors that
// name `where` (by default the caller).
template <class E>
LaneParts<E> lane_parts_from_ndarray(const NdView<E>& array, const std::vector<std::uint64_t>& shape,
                                     std::size_t axis,
                                     std::source_location where = std::source_location::current()) {
  return {array.data, detail::lane_info_from_ndarray(array.shape, array.strides, shape, axis, where)};
}

}  // namespace vorl::iter
