// The extension module: its definition, and the exec step that adds the two
// classes and the functions, each name appended to __all__ in order.
#include <string>

#include "binding/errors.hpp"
#include "enums.hpp"
#include "functions.hpp"

namespace vorl::py {
namespace {


// Registers the name in __all__ first and sets the attribute last. A missing __all__ is created,
// so the first call needs no preparation.
void add_to_module(PyObject* module, const char* name, PyObject* object) {
  Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
  if (!all) {
    // Only a missing attribute leads to a new list; any other lookup error is passed on.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) throw PyErrorSet{};
    PyErr_Clear();
    all = Ref::check(PyList_New(0));
    if (PyObject_SetAttrString(module, "__all__", all.get()) < 0) throw PyErrorSet{};
  }
  if (!PyList_Check(all.get()))
    raise(PyExc_TypeError, std::string("'") + Py_TYPE(all.get())->tp_name +
                               "' object cannot be converted to 'PyList'");
  Ref text = Ref::check(PyUnicode_FromString(name));
  // PyList_Append takes its own reference to the string. A failure here ends in a panic rather
  // than in the pending Python error, which is cleared first.
  if (PyList_Append(all.get(), text.get()) < 0) {
    PyErr_Clear();
    panic("could not append __name__ to __all__");
  }
  if (PyObject_SetAttrString(module, name, object) < 0) throw PyErrorSet{};
}

// Runs once for each module object being initialised; returns 0, or -1 with a Python error set.
// The classes come from process-wide cells, so a repeated run adds the same class objects.
int module_exec(PyObject* module) {
  return guarded<int>(-1, [&] {
    if (module == nullptr) {
      if (!PyErr_Occurred())
        raise(PyExc_SystemError, "attempted to fetch exception but none was set");
      throw PyErrorSet{};
    }
    if (!PyModule_Check(module))
      raise(PyExc_TypeError, std::string("'") + Py_TYPE(module)->tp_name +
                                 "' object cannot be converted to 'module'");
    add_to_module(module, "Wavelet", wavelet_type());
    add_to_module(module, "BoundaryCondition", boundary_condition_type());
    Ref module_name = Ref::check(PyModule_GetNameObject(module));
    // The table ends at the entry with a null name.
    for (PyMethodDef* def = function_table(); def->ml_name != nullptr; ++def) {
      // Binds the module as the function's self and its name as __module__. The function keeps
      // pointing to def, which lives in static storage.
      Ref fn = Ref::check(PyCMethod_New(def, module, module_name.get(), nullptr));
      Ref name = Ref::check(PyObject_GetAttrString(fn.get(), "__name__"));
      if (!PyUnicode_Check(name.get()))
        raise(PyExc_TypeError, std::string("'") + Py_TYPE(name.get())->tp_name +
                                   "' object cannot be converted to 'PyString'");
      // The text is a buffer owned by the string object, so name must stay alive until
      // add_to_module returns.
      const char* text = PyUnicode_AsUTF8(name.get());
      if (text == nullptr) throw PyErrorSet{};
      add_to_module(module, text, fn.get());
    }
    return 0;
  });
}

// The GIL slot exists only where the Python headers define it; there it declares that the module
// can run without the GIL.
PyModuleDef_Slot slots[] = {
    {Py_mod_exec, reinterpret_cast<void*>(module_exec)},
#ifdef Py_mod_gil
    {Py_mod_gil, Py_MOD_GIL_NOT_USED},
#endif
    {0, nullptr}};

PyModuleDef module_def = {PyModuleDef_HEAD_INIT,
                          "_vorl_ext",
                          "N-dimensional wavelet transforms for NumPy arrays.\n\n"
                          "See the ``vorl`` package docstring for a full overview.",
                          0,
                          nullptr,
                          slots,
                          nullptr,
                          nullptr,
                          nullptr};

}  // namespace
}  // namespace vorl::py

// Multi-phase initialisation: this returns just the definition, and the interpreter creates the
// module and runs module_exec afterwards. The symbol must stay exported under this name for the
// import to find it.
extern "C" __attribute__((visibility("default"))) PyObject* PyInit__vorl_ext() {
  return PyModuleDef_Init(&vorl::py::module_def);
}
