#pragma once
// Runs the numeric work with the calling thread detached from the
// interpreter; the destructor re-attaches on every way out, exceptions
// included, so errors raised on pool workers surface attached.
#include "python.hpp"

namespace vorl::py {

class Detached {
 public:
  Detached() : state_(PyEval_SaveThread()) {}
  ~Detached() { PyEval_RestoreThread(state_); }
  Detached(const Detached&) = delete;
  Detached& operator=(const Detached&) = delete;

 private:
  PyThreadState* state_;
};

// Calls f() detached and returns its result.
template <class F> decltype(auto) run_detached(F&& f) {
  Detached guard;
  return f();
}

}  // namespace vorl::py
