/*
 * Builds the method table from which the module creates its Python functions. It joins the three
 * query functions with the name, function and docstring triples that the transform files export,
 * and closes the list with a null entry.
 */
#include "functions.hpp"

#include "queries.hpp"
#include "transforms.hpp"

namespace vorl::py {

// The table is a function-local static, filled on the first call and shared afterwards. It must
// stay alive because CPython function objects keep a pointer to their PyMethodDef.
PyMethodDef* function_table() {
  // No METH_STATIC: CPython would then hide the module from __self__.
  static constexpr int FLAGS = METH_FASTCALL | METH_KEYWORDS;
  // PyMethodDef has one generic pointer type, so the function is cast to it; FLAGS tells CPython
  // the real signature to call, and the two must agree.
  static const auto method = [](const char* name, FastFunction f, const char* doc) {
    return PyMethodDef{name, reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(f)), FLAGS, doc};
  };
  // The row order is the order in which names reach the module's __all__.
  static PyMethodDef table[] = {
      method("max_level", max_level, MAX_LEVEL_DOC),
      method("max_level_nd", max_level_nd, MAX_LEVEL_ND_DOC),
      method("get_dwt_shape", get_dwt_shape, GET_DWT_SHAPE_DOC),
      method(LIFTING_FUNCTIONS[0].name, LIFTING_FUNCTIONS[0].function, LIFTING_FUNCTIONS[0].doc),
      method(LIFTING_FUNCTIONS[1].name, LIFTING_FUNCTIONS[1].function, LIFTING_FUNCTIONS[1].doc),
      method(LIFTING_FUNCTIONS[2].name, LIFTING_FUNCTIONS[2].function, LIFTING_FUNCTIONS[2].doc),
      method(LIFTING_FUNCTIONS[3].name, LIFTING_FUNCTIONS[3].function, LIFTING_FUNCTIONS[3].doc),
      method(DWT_FUNCTIONS[0].name, DWT_FUNCTIONS[0].function, DWT_FUNCTIONS[0].doc),
      method(DWT_FUNCTIONS[1].name, DWT_FUNCTIONS[1].function, DWT_FUNCTIONS[1].doc),
      method(DWT_FUNCTIONS[2].name, DWT_FUNCTIONS[2].function, DWT_FUNCTIONS[2].doc),
      method(DWT_FUNCTIONS[3].name, DWT_FUNCTIONS[3].function, DWT_FUNCTIONS[3].doc),
      method(DWT_PER_FUNCTIONS[0].name, DWT_PER_FUNCTIONS[0].function, DWT_PER_FUNCTIONS[0].doc),
      method(DWT_PER_FUNCTIONS[1].name, DWT_PER_FUNCTIONS[1].function, DWT_PER_FUNCTIONS[1].doc),
      method(DWT_PER_FUNCTIONS[2].name, DWT_PER_FUNCTIONS[2].function, DWT_PER_FUNCTIONS[2].doc),
      method(DWT_PER_FUNCTIONS[3].name, DWT_PER_FUNCTIONS[3].function, DWT_PER_FUNCTIONS[3].doc),
      {nullptr, nullptr, 0, nullptr}};
  return table;
}

}  // namespace vorl::py
