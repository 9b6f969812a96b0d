/*
 * Thin wrappers over NumPy's C copy functions; a negative status from the element copy is turned
 * into a thrown PyErrorSet.
 */
#include "aligned_views.hpp"

#include "binding/numpy.hpp"

namespace vorl::py {

Ref aligned_c_copy(PyObject* array) {
  return Ref::check(PyArray_NewCopy(reinterpret_cast<PyArrayObject*>(array), NPY_CORDER));
}

void copy_into(PyObject* target, PyObject* source) {
  if (PyArray_CopyInto(reinterpret_cast<PyArrayObject*>(target), reinterpret_cast<PyArrayObject*>(source)) < 0)
    throw PyErrorSet{};
}

}  // namespace vorl::py
