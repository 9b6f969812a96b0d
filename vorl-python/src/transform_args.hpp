#pragma once
// What every transform function does before its typed entry: bind the
// arguments, convert them in parameter order, check that a given output has
// x's element type, and hand everything to the entry for that element type.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "binding/arrays.hpp"
#include "iter/array_info.hpp"

namespace vorl::py {

// A: (wavelet, x, *, bc, axes, level, out); B: (wavelet, x, out, *, bc, axes,
// level); C: (wavelet, x, *, axes, level, out).
enum class Form : std::uint8_t { A, B, C };

struct TransformArgs {
  std::uint8_t wavelet = 0;
  HeldArray x;
  std::optional<HeldArray> out;                      // an output array
  std::optional<std::vector<std::uint64_t>> out_shape;  // form B: a shape instead
  std::uint8_t bc = 3;                               // Symmetric
  std::optional<ValOrVec> axes;
  std::uint64_t level = 0;
};

TransformArgs convert_transform_args(const char* function, Form form, PyObject* const* args,
                                     Py_ssize_t nargsf, PyObject* kwnames);

// The axis list of steps 2-3 of every entry (ValueError for a bad axis).
std::vector<std::uint64_t> entry_axes(const TransformArgs& a, std::size_t ndim);

// "[4, 6]"; "[]" for a zero-dimensional shape.
using iter::format_extents;

// The given output, or a new zero-filled C-order one of `shape` under
// exclusive access.
HeldArray take_or_create_output(std::optional<HeldArray>& given, Dtype dtype,
                                const std::vector<std::uint64_t>& shape);

// Level 0 becomes the smallest maximum level over the listed axes.
std::uint64_t resolve_level(std::uint64_t level, const std::vector<std::uint64_t>& extents,
                            const std::vector<std::uint64_t>& axes, std::uint64_t width);

// The array views support at most 32 dimensions.
void check_rank(const HeldArray& a);

}  // namespace vorl::py
