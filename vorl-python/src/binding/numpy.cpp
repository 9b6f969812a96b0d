#define VORL_NUMPY_API_OWNER
#include "numpy.hpp"

#include <atomic>

#include "errors.hpp"

namespace vorl::py {
namespace {
std::atomic<bool> numpy_loaded{false};

bool load_numpy_table() {
  Ref numpy = Ref::steal(PyImport_ImportModule("numpy"));
  if (!numpy) return false;
  Ref version = Ref::steal(PyObject_GetAttrString(numpy.get(), "__version__"));
  const char* text = version ? PyUnicode_AsUTF8(version.get()) : nullptr;
  if (text == nullptr) return false;
  // The array API capsule moved from numpy.core to numpy._core in NumPy 2.
  const bool before_two = text[0] == '1' && text[1] == '.';
  Ref multiarray = Ref::steal(
      PyImport_ImportModule(before_two ? "numpy.core.multiarray" : "numpy._core.multiarray"));
  if (!multiarray) return false;
  Ref capsule = Ref::steal(PyObject_GetAttrString(multiarray.get(), "_ARRAY_API"));
  if (!capsule || !PyCapsule_CheckExact(capsule.get())) return false;
  auto table = static_cast<void**>(PyCapsule_GetPointer(capsule.get(), nullptr));
  if (table == nullptr) return false;
  PyArray_API = table;
  PyArray_RUNTIME_VERSION = static_cast<int>(PyArray_GetNDArrayCFeatureVersion());
  return true;
}
}  // namespace

void ensure_numpy() {
  // Check, initialise, publish: all under the interpreter.  A concurrent first
  // caller may load the same table twice, which is harmless.
  if (numpy_loaded.load(std::memory_order_acquire)) return;
  if (!load_numpy_table()) {
    PyErr_Clear();
    panic("Failed to access NumPy array API capsule");
  }
  numpy_loaded.store(true, std::memory_order_release);
}

}  // namespace vorl::py
