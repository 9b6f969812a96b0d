#pragma once
// Binding of vectorcall arguments to a parameter list of required
// positional-or-keyword parameters followed by optional keyword-only ones,
// with CPython's own TypeError wording.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "errors.hpp"

namespace vorl::py {

struct Signature {
  const char* function;
  const char* const* names;  // positional names, then keyword-only names
  std::size_t positional;
  std::size_t total;
};

// Fills slots[k] with a borrowed reference to the argument bound to
// parameter k, or nullptr when it was not given.  Throws PyErrorSet with a
// TypeError naming the function on any binding failure.
void bind_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargsf,
                    PyObject* kwnames, PyObject** slots);

template <std::size_t N> struct Bound {
  std::array<PyObject*, N> slots{};
  PyObject* operator[](std::size_t k) const { return slots[k]; }
};

template <std::size_t N>
Bound<N> bind(const char* function, const std::array<const char*, N>& names, std::size_t positional,
              PyObject* const* args, Py_ssize_t nargsf, PyObject* kwnames) {
  Bound<N> b;
  bind_arguments(Signature{function, names.data(), positional, N}, args, nargsf, kwnames,
                 b.slots.data());
  return b;
}

}  // namespace vorl::py
