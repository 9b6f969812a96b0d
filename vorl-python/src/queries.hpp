/*
 * Declares the query entry points in CPython's fast-call form with keywords, next to the
 * docstrings that the function table pairs with them.
 */
#pragma once
// max_level, max_level_nd and get_dwt_shape.
#include "binding/python.hpp"

namespace vorl::py {
PyObject* max_level(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames);
PyObject* max_level_nd(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames);
PyObject* get_dwt_shape(PyObject*, PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames);
// Without extern these const arrays would have internal linkage and the function table could not
// refer to them.
extern const char MAX_LEVEL_DOC[];
extern const char MAX_LEVEL_ND_DOC[];
extern const char GET_DWT_SHAPE_DOC[];
}  // namespace vorl::py
