#pragma once
// NumPy arrays as the transforms take them: converted from Python objects in
// a fixed variant order, registered in the borrow registry for as long as the
// value lives, and viewed as strided element arrays.
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "borrow.hpp"
#include "errors.hpp"
#include "lib.hpp"
#include "ndarray.hpp"

namespace vorl::py {

// Element types in the trial order of every array union.
enum class Dtype : std::uint8_t { Float32, Float64, Complex32, Complex64 };

template <class T> constexpr Dtype dtype_of();
template <> constexpr Dtype dtype_of<float>() { return Dtype::Float32; }
template <> constexpr Dtype dtype_of<double>() { return Dtype::Float64; }
template <> constexpr Dtype dtype_of<c64>() { return Dtype::Complex32; }
template <> constexpr Dtype dtype_of<c128>() { return Dtype::Complex64; }

// Calls f.template operator()<T>() for the element type T of `d`.
template <class F> decltype(auto) with_element_type(Dtype d, F&& f) {
  switch (d) {
    case Dtype::Float32: return f.template operator()<float>();
    case Dtype::Float64: return f.template operator()<double>();
    case Dtype::Complex32: return f.template operator()<c64>();
    default: return f.template operator()<c128>();
  }
}

// A NumPy array held under one registration of the borrow registry.
class HeldArray {
 public:
  HeldArray() = default;
  HeldArray(Ref array, Dtype dtype, Access access);
  HeldArray(HeldArray&& o) noexcept;
  HeldArray& operator=(HeldArray&& o) noexcept;
  ~HeldArray();
  HeldArray(const HeldArray&) = delete;
  HeldArray& operator=(const HeldArray&) = delete;

  Dtype dtype() const { return dtype_; }
  PyObject* object() const { return array_.get(); }
  std::vector<std::uint64_t> shape() const;
  template <class T> NdView<T> view() const;
  // Drops the registration and returns the array reference.
  Ref release();

 private:
  void* data() const;
  std::vector<std::int64_t> element_strides() const;
  Ref array_;
  Dtype dtype_ = Dtype::Float64;
  std::uint64_t ticket_ = 0;
};

template <class T> NdView<T> HeldArray::view() const {
  return NdView<T>{static_cast<T*>(data()), shape(), element_strides()};
}

// `x`: a read-only array of one of the four element types (shared access).
HeldArray to_read_array(PyObject* o);
// `out` of the transforms: a writable array (exclusive access).
HeldArray to_read_write_array(PyObject* o);
// `out` of idwt and dwt_adj: a shape, or a writable array.
using ShapeOrOutArray = std::variant<std::vector<std::uint64_t>, HeldArray>;
ShapeOrOutArray to_shape_or_out_array(PyObject* o);
// `axes`: one integer or a list of them, as given.
using ValOrVec = std::variant<std::int64_t, std::vector<std::int64_t>>;
ValOrVec to_val_or_vec(PyObject* o);

// A new zero-filled C-order array.
Ref new_zeroed_array(Dtype dtype, const std::vector<std::uint64_t>& shape);

}  // namespace vorl::py
