#include "functions.hpp"

#include "queries.hpp"

namespace vorl::py {

PyMethodDef* function_table() {
  // No METH_STATIC: CPython would then hide the module from __self__.
  static constexpr int FLAGS = METH_FASTCALL | METH_KEYWORDS;
  static PyMethodDef table[] = {
      {"max_level", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(max_level)), FLAGS,
       MAX_LEVEL_DOC},
      {"max_level_nd", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(max_level_nd)),
       FLAGS, MAX_LEVEL_ND_DOC},
      {"get_dwt_shape", reinterpret_cast<PyCFunction>(reinterpret_cast<void (*)()>(get_dwt_shape)),
       FLAGS, GET_DWT_SHAPE_DOC},
      {nullptr, nullptr, 0, nullptr}};
  return table;
}

}  // namespace vorl::py
