#pragma once
// Strided test arrays in any memory order, reversed or sliced, and
// multi-index helpers for the lane-machinery tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "lib.hpp"
#include "ndarray.hpp"
#include "panic.hpp"

namespace iter_test {

using Shape = std::vector<std::uint64_t>;
using Index = std::vector<std::uint64_t>;

// How a test array lies in memory.
struct Layout {
  std::string name;
  std::vector<std::size_t> order;  // axes from slowest to fastest in memory; empty = C order
  unsigned reversed = 0;           // bit a set: axis a has a negative stride
  std::uint64_t step = 1;          // every step-th element of a larger array (a slice)
};

inline Layout c_order() { return {"C", {}, 0, 1}; }
inline Layout f_order(std::size_t rank) {
  Layout l{"F", {}, 0, 1};
  for (std::size_t a = rank; a-- > 0;) l.order.push_back(a);
  return l;
}

template <class T> struct TestArray {
  std::vector<T> storage;
  vorl::NdView<T> view;

  T& at(const Index& idx) const {
    std::int64_t off = 0;
    for (std::size_t a = 0; a < idx.size(); ++a) off += static_cast<std::int64_t>(idx[a]) * view.strides[a];
    return view.data[off];
  }
};

template <class T> TestArray<T> make_array(const Shape& shape, const Layout& layout, T fill = T{}) {
  const std::size_t rank = shape.size();
  std::vector<std::size_t> order = layout.order;
  if (order.empty()) {
    order.resize(rank);
    std::iota(order.begin(), order.end(), std::size_t{0});
  }
  TestArray<T> arr;
  std::vector<std::int64_t> strides(rank);
  std::int64_t acc = 1;
  for (std::size_t k = rank; k-- > 0;) {
    const std::size_t a = order[k];
    strides[a] = acc * static_cast<std::int64_t>(layout.step);
    acc *= static_cast<std::int64_t>((shape[a] == 0 ? 1 : shape[a]) * layout.step);
  }
  arr.storage.assign(static_cast<std::size_t>(acc), fill);
  std::int64_t base = 0;
  for (std::size_t a = 0; a < rank; ++a) {
    if (layout.reversed & (1u << a)) {
      base += static_cast<std::int64_t>(shape[a] == 0 ? 0 : shape[a] - 1) * strides[a];
      strides[a] = -strides[a];
    }
  }
  arr.view = vorl::NdView<T>{arr.storage.data() + base, shape, strides};
  return arr;
}

// Calls f(index) for every multi-index of shape, in row-major order.
template <class F> void for_each_index(const Shape& shape, F&& f) {
  for (auto e : shape)
    if (e == 0) return;
  Index idx(shape.size(), 0);
  for (;;) {
    f(idx);
    std::size_t k = shape.size();
    for (;;) {
      if (k == 0) return;
      --k;
      if (++idx[k] < shape[k]) break;
      idx[k] = 0;
    }
  }
}

// The first multi-index (row-major) for which ok(index) is false, printed
// as "[i, j, ...]", or "" when there is none.
inline std::string first_mismatch(const Shape& shape, const std::function<bool(const Index&)>& ok) {
  std::string found;
  for_each_index(shape, [&](const Index& i) {
    if (!found.empty() || ok(i)) return;
    found = "[";
    for (std::size_t a = 0; a < i.size(); ++a) found += (a ? ", " : "") + std::to_string(i[a]);
    found += "]";
  });
  return found;
}

// Lane number of a multi-index: row-major over the block's other axes.
inline std::uint64_t lane_number(const Index& idx, const Shape& block, std::size_t axis) {
  std::uint64_t n = 0;
  for (std::size_t a = 0; a < block.size(); ++a)
    if (a != axis) n = n * block[a] + idx[a];
  return n;
}

// A distinct value per integer, with a distinct imaginary part for complex.
template <class T> T value_of(std::uint64_t k) {
  using R = vorl::component_t<T>;
  if constexpr (vorl::is_complex_v<T>) {
    return T(static_cast<R>(k), static_cast<R>(-0.5) - static_cast<R>(k));
  } else {
    return static_cast<T>(k);
  }
}

// The message of the internal error f() raises, or "<no panic>".
template <class F> std::string panic_message(F&& f) {
  try {
    f();
  } catch (const vorl::Panic& p) {
    return p.message();
  }
  return "<no panic>";
}

}  // namespace iter_test
