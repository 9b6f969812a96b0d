#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {
PyModuleDef_Slot slots[] = {
#ifdef Py_mod_gil
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, nullptr}};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_vorl_ext",
                          "N-dimensional wavelet transforms for NumPy arrays.\n\n"
                          "See the ``vorl`` package docstring for a full overview.",
                          0, nullptr, slots, nullptr, nullptr, nullptr};
}  // namespace

extern "C" __attribute__((visibility("default"))) PyObject* PyInit__vorl_ext() {
  return PyModuleDef_Init(&module_def);
}
