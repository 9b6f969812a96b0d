#pragma once
// A strided N-dimensional view with dynamic rank.  Strides count elements,
// never bytes, and may be negative (reversed views) or zero (broadcast axes).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorl {

template <class T> struct NdView {
  T* data = nullptr;
  std::vector<std::uint64_t> shape;
  std::vector<std::int64_t> strides;

  std::size_t ndim() const { return shape.size(); }
  std::uint64_t size() const {
    std::uint64_t n = 1;
    for (auto e : shape) n *= e;
    return n;
  }
  // A read-only view of the same memory.
  NdView<const T> as_const() const { return {data, shape, strides}; }
};

// C-order strides (in elements) of a shape.
inline std::vector<std::int64_t> c_strides(const std::vector<std::uint64_t>& shape) {
  std::vector<std::int64_t> s(shape.size());
  std::int64_t acc = 1;
  for (std::size_t k = shape.size(); k-- > 0;) {
    s[k] = acc;
    acc *= static_cast<std::int64_t>(shape[k] == 0 ? 1 : shape[k]);
  }
  return s;
}

}  // namespace vorl
