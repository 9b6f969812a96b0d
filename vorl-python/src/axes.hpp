#pragma once
// The axis list of a call: all axes when none are given, negative axes
// counted from the end, every axis checked against the rank.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "binding/arrays.hpp"

namespace vorl::py {

// Negative axes wrap modulo ndim; ValueError "request axis is beyond the
// dimensionality of shape." for an axis of ndim or more, or any axis when
// ndim is 0.  Order and duplicates are kept.
std::vector<std::uint64_t> normalize_axes(const std::optional<ValOrVec>& axes, std::size_t ndim);

// The converted `axes` argument: absent for a missing argument or None.
std::optional<ValOrVec> optional_axes(PyObject* o);

}  // namespace vorl::py
