#pragma once
// The entry steps shared by every transform: the end of an entry once its
// checks have passed, and the whole entry of the transforms whose output has
// x's shape (lifting and periodic).
#include <cstdint>
#include <vector>

#include "aligned_views.hpp"
#include "binding/python.hpp"
#include "transform_args.hpp"

namespace vorl::py {

using FastFunction = PyObject* (*)(PyObject*, PyObject* const*, Py_ssize_t, PyObject*);
struct FunctionEntry {
  const char* name;
  FastFunction function;
  const char* doc;
};
extern const FunctionEntry LIFTING_FUNCTIONS[4];  // lwt, ilwt, lwt_adj, ilwt_adj
extern const FunctionEntry DWT_FUNCTIONS[4];      // dwt, idwt, dwt_adj, idwt_adj
extern const FunctionEntry DWT_PER_FUNCTIONS[4];  // dwt_per, idwt_per, dwt_per_adj, idwt_per_adj

// The end of every entry, once its own checks have passed: an empty or 0-d
// array stops the call here, before anything is allocated; then the output is
// made (or the given one taken), misaligned arrays are staged, body(input,
// output view) computes, and the output is handed back with both arrays
// released together.
template <class T, class Body>
PyObject* run_entry(TransformArgs& a, const std::vector<std::uint64_t>& out_shape, Body&& body) {
  iter::check_lanes_exist(a.x.shape());
  iter::check_lanes_exist(out_shape);
  HeldArray out = take_or_create_output(a.out, a.x.dtype(), out_shape);
  const AlignedInput<T> input(a.x);
  AlignedOutput<T> output(out);
  body(input, output.view);
  output.finish();
  return HeldArray::release_with(out, a.x).release();
}

template <class T, class Body> PyObject* same_shape_entry(TransformArgs& a, Body&& body) {
  check_rank(a.x);
  const auto x_shape = a.x.shape();
  const auto axes = entry_axes(a, x_shape.size());
  if (a.out && a.out->shape() != x_shape)
    raise(PyExc_ValueError, "Output shape: " + format_extents(a.out->shape()) +
                                ", is not equal to input shape: " + format_extents(x_shape));
  return run_entry<T>(a, x_shape, [&](const AlignedInput<T>& input, const NdView<T>& output) {
    body(input.view, output, axes);
  });
}

}  // namespace vorl::py
