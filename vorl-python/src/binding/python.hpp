#pragma once
// Every binding file includes Python through here, so PY_SSIZE_T_CLEAN is
// always set before Python.h.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
