/*
 * Turns Python objects into 64-bit integers and lists of them, and words the errors when that
 * fails. The scalar converters go through __index__, which refuses floats, and the list converters
 * hand them to to_list. Failures travel as a pending Python error plus PyErrorSet;
 * rename_type_error rewrites that pending error, while UnionFailure gathers one line per refused
 * variant.
 */
#include "convert.hpp"

#include <cstddef>

namespace vorl::py {

std::uint64_t to_u64(PyObject* o) {
  Ref index = Ref::check(PyNumber_Index(o));
  const unsigned long long v = PyLong_AsUnsignedLongLong(index.get());
  // The maximum, 2^64 - 1, equals the error value, so only a pending error marks failure.
  if (v == static_cast<unsigned long long>(-1) && PyErr_Occurred()) throw PyErrorSet{};
  return v;
}

std::int64_t to_i64(PyObject* o) {
  Ref index = Ref::check(PyNumber_Index(o));
  const long long v = PyLong_AsLongLong(index.get());
  if (v == -1 && PyErr_Occurred()) throw PyErrorSet{};
  return v;
}

void check_list_source(PyObject* o) {
  // A str passes PySequence_Check, so it must be refused first.
  if (PyUnicode_Check(o)) raise(PyExc_TypeError, "Can't extract `str` to `Vec`");
  if (!PySequence_Check(o))
    raise(PyExc_TypeError,
          std::string("'") + Py_TYPE(o)->tp_name + "' object is not an instance of 'Sequence'");
}

std::vector<std::uint64_t> to_u64_list(PyObject* o) {
  return to_list<std::uint64_t>(o, [](PyObject* item) { return to_u64(item); });
}

std::vector<std::int64_t> to_i64_list(PyObject* o) {
  return to_list<std::int64_t>(o, [](PyObject* item) { return to_i64(item); });
}

void rename_type_error(const char* name) {
  // Other exceptions, such as to_u64's OverflowError for -1, stay pending unchanged.
  if (!PyErr_ExceptionMatches(PyExc_TypeError)) return;
  CaughtError original = CaughtError::fetch();
  const std::string text = std::string("argument '") + name + "': " + original.text();
  Ref renamed = Ref::check(PyObject_CallFunction(PyExc_TypeError, "s", text.c_str()));
  // PyException_SetCause steals a reference, hence the new one.
  PyException_SetCause(renamed.get(), Py_NewRef(original.value()));
  PyErr_SetObject(PyExc_TypeError, renamed.get());
}

void UnionFailure::refused() {
  CaughtError e = CaughtError::fetch();
  // The count of lines so far picks the variant, so refusals must arrive in the order of
  // variants_.
  const std::string_view variant = variants_[lines_.size()];
  lines_.push_back("- variant " + std::string(variant) + " (" + std::string(variant) +
                   "): TypeError: failed to extract field " + type_ + "::" +
                   std::string(variant) + ".0, caused by " + e.type_name() + ": " + e.text());
}

void UnionFailure::raise() {
  std::string text = "failed to extract enum " + type_ + " ('";
  for (std::size_t k = 0; k < variants_.size(); ++k) {
    if (k > 0) text += " | ";
    text += variants_[k];
  }
  text += "')";
  for (const auto& line : lines_) text += "\n" + line;
  vorl::py::raise(PyExc_TypeError, text);
}

}  // namespace vorl::py
