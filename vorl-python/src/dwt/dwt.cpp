// dwt, idwt, dwt_adj and idwt_adj: the expanding entries (signal to packed
// coefficients) and the contracting ones (packed coefficients to signal).
#include <cstdint>
#include <memory>
#include <vector>

#include "binding/detach.hpp"
#include "docstrings.hpp"
#include "dwt/driver/shape.hpp"
#include "operation_tables.hpp"
#include "transforms.hpp"
#include "workspace.hpp"
#include "wavelets.hpp"

namespace vorl::py {
namespace {

enum class Discrete { Dwt, Idwt, DwtAdj, IdwtAdj };

// Body of dwt and idwt_adj, the two that write packed coefficients. It runs without the
// interpreter, so a broken condition goes through VORL_ASSERT and not through raise(), which calls
// into Python. The shape is worked out again from the record's own width, which ties the entry's
// WAVELET_WIDTHS figure to the kernel that really runs.
template <class T>
void run_dwt_expanding_detached(Discrete which, std::uint8_t bc, std::uint8_t wavelet,
                                const NdView<const T>& input, const NdView<T>& output,
                                const std::vector<std::uint64_t>& axes, std::uint64_t level) {
  Detached detached;
  const auto record = dwt_record<T>(wavelet, static_cast<boundarys::BoundaryCondition>(bc));
  // The axes are checked before they are used together with the shape in the two calls below.
  for (auto a : axes) VORL_ASSERT(a < input.ndim(), "assertion failed: every axis is below the input's rank");
  level = resolve_level(level, input.shape, axes, record.width);
  const auto expected = dwt::driver::get_transform_shape(input.shape, axes, level, record.width, false);
  VORL_ASSERT(expected == output.shape,
              "output shape is not consistent with transformed shape of the input shape. " +
                  format_extents(expected) + " " + format_extents(output.shape));
  const dwt::driver::LevelSpec spec{axes, level, record.width};
  // The adjoint of the inverse maps signal to packed coefficients just as the forward transform
  // does, so both branches take the same shapes in the same order.
  if (which == Discrete::Dwt)
    record.par_forward_ndarray_multilevel(input, output, input.shape, expected, spec);
  else
    record.par_adj_inverse_ndarray_multilevel(input, output, input.shape, expected, spec);
}

// Body of idwt and dwt_adj. The signal is the output here, so level and packed shape are derived
// from the output's extents and the result is compared with the workspace, the reverse of the
// expanding body.
template <class T>
void run_dwt_contracting_detached(Discrete which, std::uint8_t bc, std::uint8_t wavelet,
                                  Workspace<T>& workspace, const NdView<T>& output,
                                  const std::vector<std::uint64_t>& axes, std::uint64_t level) {
  Detached detached;
  const auto record = dwt_record<T>(wavelet, static_cast<boundarys::BoundaryCondition>(bc));
  const auto out_extents = output.shape;
  for (auto a : axes) VORL_ASSERT(a < out_extents.size(), "assertion failed: every axis is below the output's rank");
  level = resolve_level(level, out_extents, axes, record.width);
  const auto expected = dwt::driver::get_transform_shape(out_extents, axes, level, record.width, false);
  VORL_ASSERT(expected == workspace.view.shape,
              "input shape is not consistent with transformed shape of the output shape. " +
                  format_extents(expected) + " " + format_extents(workspace.view.shape));
  // Filling waits until the shapes agree, and must come before the drivers, which read their
  // coefficients from the workspace.
  workspace.fill();
  const dwt::driver::LevelSpec spec{axes, level, record.width};
  if (which == Discrete::Idwt)
    record.par_inverse_ndarray_multilevel(workspace.view, output, expected, out_extents, spec);
  else
    record.par_adj_forward_ndarray_multilevel(workspace.view, output, expected, out_extents, spec);
}

void axis_error() { raise(PyExc_ValueError, "request axis is beyond the dimensionality of shape."); }

// Every check comes before run_entry makes the output or the workspace: a
// call that fails allocates nothing, whatever the packed size.
template <class T> PyObject* expanding_entry(Discrete which, TransformArgs& a) {
  check_rank(a.x);
  const auto x_shape = a.x.shape();
  const auto axes = entry_axes(a, x_shape.size());
  const auto width = WAVELET_WIDTHS[a.wavelet];
  // The level is resolved here because the packed shape depends on it; the lambda below passes on
  // this resolved value, not a.level.
  const auto level = resolve_level(a.level, x_shape, axes, width);
  const auto expected = dwt::driver::get_transform_shape(x_shape, axes, level, width, false);
  // This shape is computed, not taken from an existing array, so its size is checked before
  // anything of that size is requested.
  check_array_size(a.x.dtype(), expected, "packed shape");
  if (a.out && a.out->shape() != expected)
    raise(PyExc_ValueError, "Expected an output shape: " + format_extents(expected) +
                                ", from transformed input shape: " + format_extents(x_shape) +
                                ", got " + format_extents(a.out->shape()));
  return run_entry<T>(a, expected, [&](const AlignedInput<T>& input, const NdView<T>& output) {
    run_dwt_expanding_detached<T>(which, a.bc, a.wavelet, input.view, output, axes, level);
  });
}

template <class T> PyObject* contracting_entry(Discrete which, TransformArgs& a) {
  check_rank(a.x);
  const auto x_shape = a.x.shape();
  const auto axes = entry_axes(a, x_shape.size());
  if (a.out) check_rank(*a.out);
  // Without an output array the caller's out_shape is the only source of the signal shape. It is
  // dereferenced untested, so the converted arguments must hold one of the two.
  const auto out_shape = a.out ? a.out->shape() : *a.out_shape;
  // The axes were resolved against the rank of x, while the output may have fewer dimensions. With
  // a three-dimensional x, axis 2 and an out_shape of (8, 8), 2 >= 2 raises here, before the axis
  // is used with out_shape.
  for (auto axis : axes)
    if (axis >= out_shape.size()) axis_error();
  const auto width = WAVELET_WIDTHS[a.wavelet];
  const auto level = resolve_level(a.level, out_shape, axes, width);
  const auto expected = dwt::driver::get_transform_shape(out_shape, axes, level, width, false);
  // The comparison runs from signal to packed: x must have exactly the shape that the requested
  // output would transform into.
  if (expected != x_shape)
    raise(PyExc_ValueError, "Expected an input shape: " + format_extents(expected) +
                                ", from transformed output shape: " + format_extents(out_shape) +
                                ", got " + format_extents(x_shape));
  return run_entry<T>(a, out_shape, [&](const AlignedInput<T>& input, const NdView<T>& output) {
    // x itself is never written: the drivers work in place in the workspace.
    Workspace<T> workspace(input);
    run_dwt_contracting_detached<T>(which, a.bc, a.wavelet, workspace, output, axes, level);
  });
}

// Indexed by the value of Discrete, so the order must follow the enumerators.
constexpr const char* DISCRETE_NAMES[] = {"dwt", "idwt", "dwt_adj", "idwt_adj"};

// The Python function itself, in the fast-call convention.
template <Discrete which>
PyObject* discrete_function(PyObject*, PyObject* const* args, Py_ssize_t nargsf,
                            PyObject* kwnames) {
  // An adjoint swaps the two sides of its transform, so dwt_adj contracts like idwt, and idwt_adj
  // expands like dwt. This also picks the argument form.
  constexpr bool contracting = which == Discrete::Idwt || which == Discrete::DwtAdj;
  // Errors from conversion, the entry or the detached body all unwind to this point and become a
  // null return with a Python exception pending.
  return guarded<PyObject*>(nullptr, [&] {
    TransformArgs a = convert_transform_args(DISCRETE_NAMES[static_cast<int>(which)], contracting ? Form::B : Form::A, args, nargsf, kwnames);
    return with_element_type(a.x.dtype(), [&]<class T>() {
      return contracting ? contracting_entry<T>(which, a) : expanding_entry<T>(which, a);
    });
  });
}

}  // namespace

// Each name appears here and in DISCRETE_NAMES, which supplies the one given to the argument
// conversion; change both together.
const FunctionEntry DWT_FUNCTIONS[4] = {
    {"dwt", discrete_function<Discrete::Dwt>, DWT_DOC},
    {"idwt", discrete_function<Discrete::Idwt>, IDWT_DOC},
    {"dwt_adj", discrete_function<Discrete::DwtAdj>, DWT_ADJ_DOC},
    {"idwt_adj", discrete_function<Discrete::IdwtAdj>, IDWT_ADJ_DOC},
};

}  // namespace vorl::py
