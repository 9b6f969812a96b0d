#pragma once
// NumPy's C API, shared by every binding file through one function table
// that numpy.cpp loads lazily on the first array argument.
#include "python.hpp"

#define NPY_NO_DEPRECATED_API NPY_1_7_API_VERSION
#define PY_ARRAY_UNIQUE_SYMBOL vorl_ARRAY_API
#ifndef VORL_NUMPY_API_OWNER
#define NO_IMPORT_ARRAY
#endif
#include <numpy/arrayobject.h>

namespace vorl::py {
// Loads the table once per process; an internal error when it cannot be had.
void ensure_numpy();
}  // namespace vorl::py
