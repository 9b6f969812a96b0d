#pragma once
// The Python classes Wavelet and BoundaryCondition: fixed member objects, one
// per value, reached as class attributes.
#include <cstdint>

#include "binding/python.hpp"

namespace vorl::py {

// The class objects, created once per process on first request.
PyObject* wavelet_type();
PyObject* boundary_condition_type();

// The value byte of a member; TypeError "'T' object is not an instance of
// 'Wavelet'" (or the None wording) for anything else.
std::uint8_t wavelet_value(PyObject* o);
std::uint8_t boundary_condition_value(PyObject* o);

}  // namespace vorl::py
