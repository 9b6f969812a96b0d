/*
 * Turns a shape, strides and an axis into lane geometry, and maps lane numbers back to
 * multi-indices. lane_info_from_ndarray checks the array and the requested block first, then
 * leaves it to ArrayInfo::make to split off the lane axis. The geometry checks pass on the source
 * location they were given, so a failure names the code that asked for lanes.
 */
#include "iter/array_info.hpp"

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

#include "panic.hpp"

namespace vorl::iter {

ArrayInfo ArrayInfo::make(const std::vector<std::uint64_t>& shape,
                          const std::vector<std::int64_t>& strides, std::size_t axis,
                          std::source_location where) {
  if (axis >= shape.size()) panic("Specified axis exceeds shape dimensions", where);
  VORL_ASSERT(strides.size() == shape.size(), "Shape and stride should have the same length.", where);
  // The lane's extent and stride are read before the erasures shift later axes down: shape {4, 5,
  // 6} with axis 1 leaves {4, 6} and lane_len 5.
  ArrayInfo info{shape, strides, shape[axis], strides[axis]};
  info.shape.erase(info.shape.begin() + static_cast<std::ptrdiff_t>(axis));
  info.strides.erase(info.strides.begin() + static_cast<std::ptrdiff_t>(axis));
  return info;
}

std::uint64_t ArrayInfo::num_lanes() const {
  std::uint64_t n = 1;
  for (auto e : shape) n *= e;
  return n;
}

std::vector<std::uint64_t> unravel(std::uint64_t flat, const std::vector<std::uint64_t>& shape) {
  std::uint64_t size = 1;
  for (auto e : shape) size *= e;
  if (flat > size) panic("Flat index is beyond the end of the array.");
  std::vector<std::uint64_t> index(shape.size());
  if (shape.empty()) return index;
  // One past the end: shape {2, 3} with flat 6 gives {1, 3}, where the loop below would wrap to
  // {0, 0}. Zero extents also end here, so the modulo never divides by zero.
  if (flat == size) {
    for (std::size_t k = 0; k + 1 < shape.size(); ++k) index[k] = shape[k] - 1;
    index.back() = shape.back();
    return index;
  }
  // Peels off the fastest axis first: shape {2, 3} with flat 4 gives 4 % 3 = 1, then 4 / 3 = 1, so
  // {1, 1}.
  for (std::size_t k = shape.size(); k-- > 0;) {
    index[k] = flat % shape[k];
    flat /= shape[k];
  }
  return index;
}

std::string format_extents(const std::vector<std::uint64_t>& extents) {
  std::string s = "[";
  for (std::size_t k = 0; k < extents.size(); ++k) {
    if (k) s += ", ";
    s += std::to_string(extents[k]);
  }
  return s + "]";
}

namespace {
void check_lane_axis(const std::vector<std::uint64_t>& arr_shape, std::size_t axis,
                     const std::source_location& where) {
  const std::size_t ndim = arr_shape.size();
  // Rank 0 skips this test and always fails the axis test below.
  if (ndim >= 1) {
    bool empty = false;
    for (auto e : arr_shape) empty = empty || e == 0;
    VORL_ASSERT(!empty, "Cannot create a lane iterator from an empty ndarray.", where);
  }
  if (axis >= ndim) {
    panic("axis: " + std::to_string(axis) + " is out of bounds for dimension size of " +
              std::to_string(ndim),
          where);
  }
}
}  // namespace

void check_lanes_exist(const std::vector<std::uint64_t>& arr_shape, std::source_location where) {
  check_lane_axis(arr_shape, 0, where);
}

namespace detail {

ArrayInfo lane_info_from_ndarray(const std::vector<std::uint64_t>& arr_shape,
                                 const std::vector<std::int64_t>& arr_strides,
                                 const std::vector<std::uint64_t>& shape, std::size_t axis,
                                 std::source_location where) {
  const std::size_t ndim = arr_shape.size();
  check_lane_axis(arr_shape, axis, where);
  VORL_ASSERT(shape.size() == ndim,
              "shape.len(), " + std::to_string(shape.size()) + ", is not equal to arr.ndim(), " +
                  std::to_string(ndim),
              where);
  // A larger extent would carry lanes past the array; a smaller one is fine, because the array's
  // own strides are kept.
  for (std::size_t i = 0; i < ndim; ++i) {
    if (shape[i] > arr_shape[i]) {
      panic("requested shape, " + format_extents(shape) + " must all be <= arr.shape(), " +
                format_extents(arr_shape) + ".",
            where);
    }
  }
  return ArrayInfo::make(shape, arr_strides, axis, where);
}

}  // namespace detail
}  // namespace vorl::iter
