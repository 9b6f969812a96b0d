#include "axes.hpp"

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
  for (auto a : given) {
    // An axis below -ndim is refused rather than wrapped around again, which
    // would silently name another axis.
    const std::int64_t k = a < 0 ? a + n : a;
    if (k < 0 || k >= n) raise(PyExc_ValueError, "request axis is beyond the dimensionality of shape.");
    out.push_back(static_cast<std::uint64_t>(k));
  }
  return out;
}

std::optional<ValOrVec> optional_axes(PyObject* o) {
  if (o == nullptr || o == Py_None) return std::nullopt;
  return convert_argument("axes", [&] { return to_val_or_vec(o); });
}

}  // namespace vorl::py
