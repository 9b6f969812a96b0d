#include "axes.hpp"

#include <cstddef>
#include <variant>

#include "binding/convert.hpp"

namespace vorl::py {

std::vector<std::uint64_t> normalize_axes(const std::optional<ValOrVec>& axes, std::size_t ndim) {
  std::vector<std::uint64_t> out;
  if (!axes) {
    for (std::size_t k = 0; k < ndim; ++k) out.push_back(k);
    return out;
  }
  std::vector<std::int64_t> given;
  if (auto* one = std::get_if<std::int64_t>(&*axes))
    given.push_back(*one);
  else
    given = std::get<std::vector<std::int64_t>>(*axes);
  const auto n = static_cast<std::int64_t>(ndim);
  // Negative axes count from the end and keep wrapping below -ndim, so
  // that one axes tuple such as (-1, -2, -3) serves arrays of several ranks.
  // With no axes at all nothing can be named, and a negative axis is left
  // for the check to refuse.
  for (auto& a : given)
    if (a < 0 && n > 0) a = (a % n + n) % n;
  for (auto a : given) {
    if (a < 0 || a >= n) raise(PyExc_ValueError, "request axis is beyond the dimensionality of shape.");
    out.push_back(static_cast<std::uint64_t>(a));
  }
  return out;
}

std::optional<ValOrVec> optional_axes(PyObject* o) {
  if (o == nullptr || o == Py_None) return std::nullopt;
  return convert_argument("axes", [&] { return to_val_or_vec(o); });
}

}  // namespace vorl::py
