/*
 * Carries failures across the boundary between C++ and Python in both directions. Going out, the
 * C++ exception being handled becomes the pending Python exception, and internal errors use a
 * class built on first use and then shared. Coming in, a pending Python exception is moved into an
 * owning holder, where it can be inspected until a restore hands it back and empties the holder.
 * These calls need the thread attached to the interpreter.
 */
#include "errors.hpp"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace vorl::py {

void raise(PyObject* type, const std::string& message) {
  PyErr_SetString(type, message.c_str());
  throw PyErrorSet{};
}

namespace {
std::atomic<PyObject*> panic_type{nullptr};

// Keeps only the part of a compiler path that names our own sources.
std::string short_path(const char* file) {
  std::string f(file);
  // The last occurrence wins, so "/tmp/vorl-python/src/dwt/dwt.cpp" becomes
  // "vorl-python/src/dwt/dwt.cpp"; a path with neither root comes back whole.
  for (const char* root : {"vorl-python/src/", "vorl/src/"}) {
    auto at = f.rfind(root);
    if (at != std::string::npos) return f.substr(at);
  }
  return f;
}
}  // namespace

PyObject* panic_exception_type() {
  // Created under the interpreter; concurrent first callers may both build a
  // class, and the loser's is dropped.  Publication is one atomic store.
  PyObject* t = panic_type.load(std::memory_order_acquire);
  if (t != nullptr) return t;
  PyObject* made = PyErr_NewExceptionWithDoc(
      "vorl.PanicException",
      "An internal invariant of vorl was broken; the call was stopped.", PyExc_BaseException,
      nullptr);
  if (made == nullptr) return nullptr;
  PyObject* expected = nullptr;
  // On failure the exchange writes the winner's pointer into `expected`, so both callers return
  // the same class. The reference stays with panic_type: callers must not release it.
  if (!panic_type.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) {
    Py_DECREF(made);
    return expected;
  }
  return made;
}

void set_error_from_current_exception() noexcept {
  try {
    // Rethrowing needs an exception in flight, so this may run only inside a catch block. The
    // handlers for bad_alloc and overflow_error must stay ahead of std::exception, their base, or
    // they would never be reached.
    throw;
  } catch (const PyErrorSet&) {
    if (!PyErr_Occurred())
      PyErr_SetString(PyExc_SystemError, "error return without exception set");
  } catch (const Panic& p) {
    PyObject* t = panic_exception_type();
    // The failed class creation has already left its own Python error pending, and that one is
    // reported instead.
    if (t == nullptr) return;
    const std::string msg = p.message() + "\n  at " + short_path(p.where().file_name()) + ":" +
                            std::to_string(p.where().line());
    PyErr_SetString(t, msg.c_str());
  } catch (const std::bad_alloc&) {
    PyErr_NoMemory();
  } catch (const std::overflow_error& e) {
    PyErr_SetString(PyExc_OverflowError, e.what());
  } catch (const std::exception& e) {
    PyObject* t = panic_exception_type();
    if (t != nullptr) PyErr_SetString(t, e.what());
  } catch (...) {
    PyObject* t = panic_exception_type();
    if (t != nullptr) PyErr_SetString(t, "unknown internal error");
  }
}

CaughtError CaughtError::fetch() {
  CaughtError e;
#if PY_VERSION_HEX >= 0x030C0000
  e.value_ = Ref::steal(PyErr_GetRaisedException());
#else
  PyObject *type, *value, *tb;
  PyErr_Fetch(&type, &value, &tb);
  PyErr_NormalizeException(&type, &value, &tb);
  // Only the value is kept, so the traceback is attached to it here; restore() reads it back from
  // there.
  if (tb != nullptr && value != nullptr) PyException_SetTraceback(value, tb);
  Py_XDECREF(type);
  Py_XDECREF(tb);
  e.value_ = Ref::steal(value);
#endif
  return e;
}

std::string CaughtError::type_name() const {
  if (!value_) return "SystemError";
  return Py_TYPE(value_.get())->tp_name;
}

std::string CaughtError::text() const {
  if (!value_) return "";
  PyObject* s = PyObject_Str(value_.get());
  if (s == nullptr) {
    // A failing __str__ must not leave a second exception pending while the first is being
    // described.
    PyErr_Clear();
    return "<unprintable>";
  }
  const char* c = PyUnicode_AsUTF8(s);
  std::string out = c ? c : "";
  if (!c) PyErr_Clear();
  Py_DECREF(s);
  return out;
}

bool CaughtError::is_type_error() const {
  return value_ && PyErr_GivenExceptionMatches(value_.get(), PyExc_TypeError);
}

void CaughtError::restore() {
#if PY_VERSION_HEX >= 0x030C0000
  PyErr_SetRaisedException(value_.release());
#else
  PyObject* v = value_.release();
  // PyErr_Restore takes over all three references, hence the new one for the type; the traceback
  // getter already returns its own.
  PyErr_Restore(Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(v))), v,
                PyException_GetTraceback(v));
#endif
}

}  // namespace vorl::py
