#pragma once
// Conversions of Python arguments: integers through __index__, sequences to
// lists, tagged unions tried variant by variant, and the naming of a failed
// conversion after its parameter.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "errors.hpp"

namespace vorl::py {

// Any object with an integer index; OverflowError when negative or >= 2**64.
std::uint64_t to_u64(PyObject* o);
// Any object with an integer index; OverflowError outside the signed 64-bit range.
std::int64_t to_i64(PyObject* o);

// A sequence other than str, each item converted by `item`.
template <class T, class F> std::vector<T> to_list(PyObject* o, F&& item);
void check_list_source(PyObject* o);  // the str and sequence-protocol refusals

std::vector<std::uint64_t> to_u64_list(PyObject* o);
std::vector<std::int64_t> to_i64_list(PyObject* o);

// Replaces a pending TypeError by one naming parameter `name`.
void rename_type_error(const char* name);

// Runs a conversion of parameter `name`; a TypeError it raises is replaced by
// "argument '<name>': <text>" with the original as __cause__.  Any other
// exception passes unchanged.
template <class F> decltype(auto) convert_argument(const char* name, F&& conversion) {
  try {
    return conversion();
  } catch (const PyErrorSet&) {
    rename_type_error(name);
    throw;
  }
}

// Collects the refusals of a tagged union's variants, then composes the one
// TypeError that lists them all.
class UnionFailure {
 public:
  UnionFailure(std::string_view type_name, std::vector<std::string_view> variants)
      : type_(type_name), variants_(std::move(variants)) {}
  // Records the pending Python exception as the refusal of the next variant.
  void refused();
  // Raises the composed TypeError.
  [[noreturn]] void raise();

 private:
  std::string type_;
  std::vector<std::string_view> variants_;
  std::vector<std::string> lines_;
};

// Tries one variant: returns its value, or records its refusal and returns
// nothing.  Internal errors are not refusals and propagate.
template <class F> auto try_variant(UnionFailure& failure, F&& attempt)
    -> std::optional<decltype(attempt())> {
  try {
    return attempt();
  } catch (const PyErrorSet&) {
    failure.refused();
    return std::nullopt;
  }
}

template <class T, class F> std::vector<T> to_list(PyObject* o, F&& item) {
  check_list_source(o);
  std::vector<T> out;
  const Py_ssize_t hint = PySequence_Size(o);
  if (hint < 0)
    PyErr_Clear();
  else
    out.reserve(static_cast<std::size_t>(hint));
  Ref it = Ref::check(PyObject_GetIter(o));
  while (true) {
    Ref next = Ref::steal(PyIter_Next(it.get()));
    if (!next) {
      if (PyErr_Occurred()) throw PyErrorSet{};
      break;
    }
    out.push_back(item(next.get()));
  }
  return out;
}

}  // namespace vorl::py
