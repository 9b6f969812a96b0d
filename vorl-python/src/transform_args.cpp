/*
 * Turns the Python arguments of the transform functions into one TransformArgs value and holds the
 * helpers applied to it afterwards. The three signatures are first mapped to a common slot order,
 * so conversion is written once. Axes stay as given until entry_axes normalises them for a known
 * rank, and a level of 0 stays 0 until resolve_level replaces it.
 */
#include "transform_args.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>
#include <variant>

#include "axes.hpp"
#include "binding/args.hpp"
#include "binding/convert.hpp"
#include "enums.hpp"
#include "lib.hpp"

namespace vorl::py {

namespace {
HeldArray convert_out_array(PyObject* o) {
  return convert_argument("out", [&] { return to_read_write_array(o); });
}
}  // namespace

// Binds, reorders, converts and finally compares element types. An unset slot is null and leaves
// the field at its default.
TransformArgs convert_transform_args(const char* function, Form form, PyObject* const* args,
                                     Py_ssize_t nargsf, PyObject* kwnames) {
  static constexpr std::array<const char*, 6> NAMES_A = {"wavelet", "x", "bc", "axes", "level", "out"};
  static constexpr std::array<const char*, 6> NAMES_B = {"wavelet", "x", "out", "bc", "axes", "level"};
  static constexpr std::array<const char*, 5> NAMES_C = {"wavelet", "x", "axes", "level", "out"};
  std::array<PyObject*, 6> slot{};  // wavelet, x, bc, axes, level, out
  if (form == Form::A) {
    auto b = py::bind(function, NAMES_A, 2, args, nargsf, kwnames);
    slot = b.slots;
  } else if (form == Form::B) {
    auto b = py::bind(function, NAMES_B, 3, args, nargsf, kwnames);
    // Form B has out as its third parameter, so b[2] moves to slot 5 while bc, axes and level move
    // up by one.
    slot = {b[0], b[1], b[3], b[4], b[5], b[2]};
  } else {
    auto b = py::bind(function, NAMES_C, 2, args, nargsf, kwnames);
    // Form C takes no bc; the null slot skips that conversion below.
    slot = {b[0], b[1], nullptr, b[2], b[3], b[4]};
  }

  // Parameter order decides which failure a caller sees first.
  TransformArgs a;
  a.wavelet = convert_argument("wavelet", [&] { return wavelet_value(slot[0]); });
  a.x = convert_argument("x", [&] { return to_read_array(slot[1]); });
  // In form B out follows x in the signature, so it is converted here and not at the end. It may
  // be either a shape, kept in out_shape, or an array.
  if (form == Form::B) {
    auto converted = convert_argument("out", [&] { return to_shape_or_out_array(slot[5]); });
    if (auto* shape = std::get_if<std::vector<std::uint64_t>>(&converted))
      a.out_shape = std::move(*shape);
    else
      a.out = std::move(std::get<HeldArray>(converted));
  }
  if (slot[2] != nullptr)
    a.bc = convert_argument("bc", [&] { return boundary_condition_value(slot[2]); });
  a.axes = optional_axes(slot[3]);
  if (slot[4] != nullptr) a.level = convert_argument("level", [&] { return to_u64(slot[4]); });
  // In forms A and C out comes last, and None counts as not given.
  if (form != Form::B && slot[5] != nullptr && slot[5] != Py_None) a.out = convert_out_array(slot[5]);

  // Compares only when an array was given; a form B shape carries no element type.
  if (a.out && a.out->dtype() != a.x.dtype())
    raise(PyExc_ValueError, "`input` and `output` arrays must be the same type");
  return a;
}

std::vector<std::uint64_t> entry_axes(const TransformArgs& a, std::size_t ndim) {
  return normalize_axes(a.axes, ndim);
}

// A given array is moved out of the optional, so the caller must not use it again. Otherwise a new
// zero-filled array of the requested type and shape is created.
HeldArray take_or_create_output(std::optional<HeldArray>& given, Dtype dtype,
                                const std::vector<std::uint64_t>& shape) {
  if (given) return std::move(*given);
  Ref created = new_zeroed_array(dtype, shape);
  return HeldArray(std::move(created), dtype, Access::Exclusive);
}

// Turns level 0 into the largest level that every listed axis allows. With extents {64, 16} and
// axes {1}, only the length 16 counts.
std::uint64_t resolve_level(std::uint64_t level, const std::vector<std::uint64_t>& extents,
                            const std::vector<std::uint64_t>& axes, std::uint64_t width) {
  // A level that was asked for is returned as it is, without a comparison to the maximum. With no
  // axes, 0 stays 0.
  if (level != 0 || axes.empty()) return level;
  std::uint64_t best = ~0ull;
  for (std::size_t k = 0; k < axes.size(); ++k) {
    // Guards the index into extents below; the message gives both the position in the list and the
    // axis.
    if (axes[k] >= extents.size())
      panic("Requested axis[" + std::to_string(k) + "]=" + std::to_string(axes[k]) +
            " is beyond the dimensionality of shape: " + std::to_string(extents.size()));
    best = std::min(best, vorl::max_level(extents[axes[k]], width));
  }
  return best;
}

// Accepts up to and including 32 dimensions.
void check_rank(const HeldArray& a) {
  if (a.ndim() > 32) panic("arrays of more than 32 dimensions are not supported");
}

}  // namespace vorl::py
