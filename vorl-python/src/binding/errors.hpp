#pragma once
// Error plumbing between C++ and CPython.  C++ exceptions never cross into the
// interpreter: every entry point runs inside `guarded`, which turns them into
// Python exceptions.
#include <exception>
#include <new>
#include <string>
#include <utility>

#include "panic.hpp"
#include "python.hpp"

namespace vorl::py {

// Thrown once a Python exception has been set; `guarded` just lets it through.
struct PyErrorSet {};

[[noreturn]] inline void throw_if_error_set() { throw PyErrorSet{}; }

// Sets a Python exception of `type` with `message` and unwinds.
[[noreturn]] void raise(PyObject* type, const std::string& message);

// The process-wide internal-error exception class (derives from BaseException,
// so `except Exception` in user code does not swallow a broken invariant).
PyObject* panic_exception_type();

// Sets the pending exception from the C++ exception being handled.
void set_error_from_current_exception() noexcept;

// Runs f() and converts any C++ exception into a pending Python exception,
// returning `on_error` in that case.
template <class R, class F> R guarded(R on_error, F&& f) noexcept {
  try {
    return std::forward<F>(f)();
  } catch (...) {
    set_error_from_current_exception();
    return on_error;
  }
}

// Owning reference to a Python object.
class Ref {
 public:
  Ref() = default;
  static Ref steal(PyObject* o) { return Ref(o); }
  static Ref borrow(PyObject* o) {
    Py_XINCREF(o);
    return Ref(o);
  }
  // Takes a new reference from a C-API call; a null result means a Python
  // error is set, so it unwinds.
  static Ref check(PyObject* o) {
    if (o == nullptr) throw PyErrorSet{};
    return Ref(o);
  }
  Ref(const Ref& r) : p_(r.p_) { Py_XINCREF(p_); }
  Ref(Ref&& r) noexcept : p_(std::exchange(r.p_, nullptr)) {}
  Ref& operator=(Ref r) noexcept {
    std::swap(p_, r.p_);
    return *this;
  }
  ~Ref() { Py_XDECREF(p_); }
  PyObject* get() const { return p_; }
  PyObject* release() { return std::exchange(p_, nullptr); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  explicit Ref(PyObject* o) : p_(o) {}
  PyObject* p_ = nullptr;
};

// A pending Python exception taken out of the interpreter, to be held while
// other conversions are tried and re-raised or chained later.
class CaughtError {
 public:
  static CaughtError fetch();  // takes the pending exception
  PyObject* value() const { return value_.get(); }
  std::string type_name() const;
  std::string text() const;
  bool is_type_error() const;
  void restore();  // makes it the pending exception again

 private:
  Ref value_;
};

}  // namespace vorl::py
