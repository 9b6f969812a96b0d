#pragma once
// The entry steps shared by the transforms whose output has x's shape
// (lifting and periodic): axes, output, shape check, detached body, return.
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

// Every check comes before the output is made: a call that fails allocates
// nothing.
template <class T, class Body> PyObject* same_shape_entry(TransformArgs& a, Body&& body) {
  check_rank(a.x);
  const auto x_shape = a.x.shape();
  const auto axes = entry_axes(a, x_shape.size());
  if (a.out && a.out->shape() != x_shape)
    raise(PyExc_ValueError, "Output shape: " + format_extents(a.out->shape()) +
                                ", is not equal to input shape: " + format_extents(x_shape));
  iter::check_lanes_exist(x_shape);
  HeldArray out = take_or_create_output(a.out, a.x.dtype(), x_shape);
  const AlignedInput<T> input(a.x);
  AlignedOutput<T> output(out);
  body(input.view, output.view, axes);
  output.finish();
  return HeldArray::release_with(out, a.x).release();
}

}  // namespace vorl::py
