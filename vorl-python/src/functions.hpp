#pragma once
#include "binding/python.hpp"

namespace vorl::py {
// The module's functions in the order they are added, ending with a null entry.
PyMethodDef* function_table();
}  // namespace vorl::py
