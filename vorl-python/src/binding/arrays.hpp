#pragma once
// NumPy arrays as the transforms take them: converted from Python objects in
// a fixed variant order, registered in the borrow registry for as long as the
// value lives, and viewed as strided element arrays.
#include <cstddef>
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
//
// Its layout (element type, shape, strides, data pointer) is read once, when
// the argument is converted, and everything the call does with the array
// goes by that reading: the views the core computes on, the staging copies,
// the registered footprint.  Python code that runs later in the conversion
// (an `__index__`, or with the GIL another thread) may set the live array's
// dtype or shape; the call still works on the elements as they were read.
// Without the GIL a thread that sets them races NumPy's own unsynchronised
// setters, which can crash any reader of the array.  The reference held here
// keeps the array object alive, and NumPy's reference check refuses `resize`
// while others hold one; `resize(refcheck=False)` and `__setstate__` free the
// buffer anyway, under this call as under any NumPy view.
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
  std::size_t ndim() const { return layout().extents.size(); }
  // Whether the core can walk the elements where they lie: its typed
  // accesses need the data aligned to the element's component, and its
  // views count strides in whole elements.  NumPy arrays need neither (an
  // odd offset, a field of a packed record).
  bool addressable() const;
  // Only for an addressable array.
  template <class T> NdView<T> view() const {
    return NdView<T>{reinterpret_cast<T*>(layout().base), shape(), element_strides()};
  }
  // A NumPy array over the elements as they were read, with the caller's
  // array as its base: what the staging copies of an array that is not
  // addressable read from or write to.
  Ref layout_view(bool writeable) const;
  // Drops the registrations of `result` and `other` in one pass through the
  // registry and returns result's array reference: how a call hands back its
  // output once its input is no longer read.
  static Ref release_with(HeldArray& result, HeldArray& other);

 private:
  // The reading itself, kept once: it is the registered footprint.
  const Footprint& layout() const { return registered_elements(ticket_); }
  std::vector<std::int64_t> element_strides() const;

  Ref array_;
  Dtype dtype_ = Dtype::Float64;
  std::uint64_t ticket_ = 0;
};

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

// OverflowError "<what> [..] is too large for an array" for a shape whose
// extents or size in bytes do not fit NumPy's index type.
void check_array_size(Dtype dtype, const std::vector<std::uint64_t>& shape, const char* what);

// A new zero-filled C-order array.
Ref new_zeroed_array(Dtype dtype, const std::vector<std::uint64_t>& shape);

// The layout of an array the call made itself (a copy, a staging array):
// no other code holds it, so it is read from the live object.
void* array_data(PyObject* array);
std::vector<std::uint64_t> array_shape(PyObject* array);
std::vector<std::int64_t> array_element_strides(PyObject* array);

// The strided element view of such an array, which is aligned and has
// strides of whole elements.
template <class T> NdView<T> element_view(PyObject* array) {
  return NdView<T>{static_cast<T*>(array_data(array)), array_shape(array), array_element_strides(array)};
}

}  // namespace vorl::py
