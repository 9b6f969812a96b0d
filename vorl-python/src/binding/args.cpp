/*
 * Sorts the arguments of a vectorcall into one slot per parameter: positional values first, then
 * keywords matched by name, then a check that no required slot stayed empty. A failure leaves a
 * Python error pending and throws PyErrorSet, when some slots may already be filled. Reference
 * counts never change, so the slots borrow from args.
 */
#include "args.hpp"

#include <cstring>
#include <vector>

namespace vorl::py {

void bind_arguments(const Signature& sig, PyObject* const* args, Py_ssize_t nargsf,
                    PyObject* kwnames, PyObject** slots) {
  // The raw count can carry the vectorcall offset flag in its top bit, which the macro strips.
  const auto nargs = static_cast<std::size_t>(PyVectorcall_NARGS(nargsf));
  for (std::size_t k = 0; k < sig.total; ++k) slots[k] = nullptr;
  if (nargs > sig.positional) {
    PyErr_Format(PyExc_TypeError, "%s() takes %zu positional argument%s but %zu %s given",
                 sig.function, sig.positional, sig.positional == 1 ? "" : "s", nargs,
                 nargs == 1 ? "was" : "were");
    throw PyErrorSet{};
  }
  for (std::size_t k = 0; k < nargs; ++k) slots[k] = args[k];

  const Py_ssize_t nkw = kwnames ? PyTuple_GET_SIZE(kwnames) : 0;
  for (Py_ssize_t j = 0; j < nkw; ++j) {
    PyObject* key = PyTuple_GET_ITEM(kwnames, j);
    const char* name = PyUnicode_AsUTF8(key);
    if (name == nullptr) throw PyErrorSet{};
    std::size_t k = 0;
    while (k < sig.total && std::strcmp(sig.names[k], name) != 0) ++k;
    if (k == sig.total) {
      PyErr_Format(PyExc_TypeError, "%s() got an unexpected keyword argument '%s'",
                   sig.function, name);
      throw PyErrorSet{};
    }
    // With names {a, b}, f(1, a=2) fills slot 0 by position and stops here.
    if (slots[k] != nullptr) {
      PyErr_Format(PyExc_TypeError, "%s() got multiple values for argument '%s'", sig.function,
                   name);
      throw PyErrorSet{};
    }
    // Keyword values follow the positional ones: after two positional arguments the first
    // keyword's value is args[2].
    slots[k] = args[static_cast<std::size_t>(nargs) + static_cast<std::size_t>(j)];
  }

  // CPython's wording: 'a', 'b' and 'c'.
  std::vector<std::string> names;
  // Keyword-only slots may stay null, so the scan ends at sig.positional.
  for (std::size_t k = 0; k < sig.positional; ++k)
    if (slots[k] == nullptr) names.push_back(std::string("'") + sig.names[k] + "'");
  const std::size_t count = names.size();
  std::string missing;
  for (std::size_t k = 0; k < count; ++k) {
    if (k > 0) missing += (k + 1 == count) ? (count > 2 ? ", and " : " and ") : ", ";
    missing += names[k];
  }
  if (count > 0) {
    PyErr_Format(PyExc_TypeError, "%s() missing %zu required positional argument%s: %s",
                 sig.function, count, count == 1 ? "" : "s", missing.c_str());
    throw PyErrorSet{};
  }
}

}  // namespace vorl::py
