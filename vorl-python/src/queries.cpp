/*
 * Answers questions about levels and shapes without touching array data. Each entry binds its
 * Python arguments, converts them one by one and computes from the wavelet's filter width. The two
 * N-D queries share max_level_over, which takes the smallest level over the chosen axes, so the
 * default level in get_dwt_shape agrees with what max_level_nd reports. Axes are normalised
 * against the length of the given shape before they index it.
 */
#include "queries.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "axes.hpp"
#include "binding/args.hpp"
#include "binding/convert.hpp"
#include "dwt/driver/shape.hpp"
#include "enums.hpp"
#include "lib.hpp"
#include "wavelets.hpp"

namespace vorl::py {

// CPython takes the part before the "--" line as the function's text signature and shows the rest
// as its docstring, so the first line must keep this form and the function's name.
const char MAX_LEVEL_DOC[] =
    "max_level(wavelet, n)\n--\n\n"
    "Maximum decomposition levels for a 1-D signal.\n\n"
    "Parameters\n----------\n"
    "wavelet : Wavelet\n    Wavelet family.\n"
    "n : int\n    Signal length.\n\n"
    "Returns\n-------\n"
    "int\n    Maximum number of decomposition levels.  Returns ``0`` when\n"
    "    the signal is too short for even one level.";

const char MAX_LEVEL_ND_DOC[] =
    "max_level_nd(wavelet, shape, *, axes=None)\n--\n\n"
    "Maximum decomposition levels for an N-D signal.\n\n"
    "Returns the minimum of :func:`max_level` across all transformed\n"
    "axes \u2014 i.e. the largest level that can be applied to every axis\n"
    "simultaneously.\n\n"
    "Parameters\n----------\n"
    "wavelet : Wavelet\n    Wavelet family.\n"
    "shape : sequence of int\n    Array shape.\n"
    "axes : int | sequence of int, optional\n"
    "    Axes to consider.  ``None`` (default) means all axes.\n\n"
    "Returns\n-------\n"
    "int\n    Maximum number of decomposition levels.";

const char GET_DWT_SHAPE_DOC[] =
    "get_dwt_shape(wavelet, shape, *, axes=None, level=0)\n--\n\n"
    "Output shape of a forward (or adjoint-inverse) multi-level DWT.\n\n"
    "For non-periodic transforms the coefficients from all decomposition\n"
    "levels are packed into a single expanded array; use this function to\n"
    "determine its shape before calling :func:`dwt` or :func:`idwt_adj`.\n\n"
    "Parameters\n----------\n"
    "wavelet : Wavelet\n    Wavelet family.\n"
    "shape : sequence of int\n    Input array shape.\n"
    "axes : int | sequence of int, optional\n"
    "    Axes to transform.  ``None`` (default) means all axes.\n"
    "level : int, optional\n"
    "    Number of decomposition levels.  ``0`` (default) selects the\n"
    "    maximum possible level for the given ``wavelet`` and ``shape``.\n\n"
    "Returns\n-------\n"
    "tuple of int\n    Output shape for the forward DWT.";

namespace {

// Wraps the class check so that a failure is reported for the argument called "wavelet".
std::uint8_t convert_wavelet(PyObject* o) {
  return convert_argument("wavelet", [&] { return wavelet_value(o); });
}

// Accepts the shape as a Python sequence of lengths; the size of the result is the rank used for
// the axes.
std::vector<std::uint64_t> convert_shape(PyObject* o) {
  return convert_argument("shape", [&] { return to_u64_list(o); });
}

// The smallest maximum level over the listed axes; 0 for no axes.
std::uint64_t max_level_over(std::uint8_t wavelet, const std::vector<std::uint64_t>& shape,
                             const std::vector<std::uint64_t>& axes) {
  // Without this exit the loop would not run and the start value below would be returned as the
  // level.
  if (axes.empty()) return 0;
  // Starts at the largest 64-bit value so that the first axis always replaces it. If two axes
  // allow 3 and 5 levels, the result is 3.
  std::uint64_t best = ~0ull;
  // Indexes shape by axis without a check, so the axes must already be normalised for this rank.
  for (auto a : axes) best = std::min(best, vorl::max_level(shape[a], WAVELET_WIDTHS[wavelet]));
  return best;
}

}  // namespace

// The plain 1-D query: the length n takes the place of an array extent.
PyObject* max_level(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    static constexpr std::array<const char*, 2> names = {"wavelet", "n"};
    // Both parameters are required, so both slots are filled once bind has returned.
    auto b = py::bind("max_level", names, 2, args, nargsf, kwnames);
    const auto wavelet = convert_wavelet(b[0]);
    const auto n = convert_argument("n", [&] { return to_u64(b[1]); });
    return PyLong_FromUnsignedLongLong(vorl::max_level(n, WAVELET_WIDTHS[wavelet]));
  });
}

PyObject* max_level_nd(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    static constexpr std::array<const char*, 3> names = {"wavelet", "shape", "axes"};
    // Two parameters are required; axes may be left out, which optional_axes receives as the unset
    // slot.
    auto b = py::bind("max_level_nd", names, 2, args, nargsf, kwnames);
    const auto wavelet = convert_wavelet(b[0]);
    const auto shape = convert_shape(b[1]);
    // Needs the converted shape first, since its size is the rank that the axes are normalised
    // for.
    const auto axes = normalize_axes(optional_axes(b[2]), shape.size());
    return PyLong_FromUnsignedLongLong(max_level_over(wavelet, shape, axes));
  });
}

// Gives the shape to allocate for a packed forward result. The shape argument is that of the
// untransformed signal.
PyObject* get_dwt_shape(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
  return guarded<PyObject*>(nullptr, [&] {
    static constexpr std::array<const char*, 4> names = {"wavelet", "shape", "axes", "level"};
    auto b = py::bind("get_dwt_shape", names, 2, args, nargsf, kwnames);
    const auto wavelet = convert_wavelet(b[0]);
    const auto shape = convert_shape(b[1]);
    const auto given_axes = optional_axes(b[2]);
    // An omitted level leaves a null slot and is treated like an explicit 0.
    std::uint64_t level = b[3] ? convert_argument("level", [&] { return to_u64(b[3]); }) : 0;
    // Normalised after level is converted, so a level of the wrong type is reported before an
    // error from this step.
    const auto axes = normalize_axes(given_axes, shape.size());
    // Picks the maximum level. It can still be 0 afterwards, when an axis is too short or there
    // are no axes.
    if (level == 0) level = max_level_over(wavelet, shape, axes);
    // Computes the packed extents with the same axes and level that were resolved above.
    const auto packed =
        dwt::driver::get_transform_shape(shape, axes, level, WAVELET_WIDTHS[wavelet], false);
    Ref tuple = Ref::check(PyTuple_New(static_cast<Py_ssize_t>(packed.size())));
    // PyTuple_SET_ITEM steals the reference, hence the release. If creating a number fails
    // partway, the Ref drops the partly filled tuple, whose empty slots are null.
    for (std::size_t k = 0; k < packed.size(); ++k)
      PyTuple_SET_ITEM(tuple.get(), static_cast<Py_ssize_t>(k),
                       Ref::check(PyLong_FromUnsignedLongLong(packed[k])).release());
    return tuple.release();
  });
}

}  // namespace vorl::py
