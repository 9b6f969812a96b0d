#include "arrays.hpp"

#include <array>
#include <string>
#include <utility>

#include "convert.hpp"
#include "numpy.hpp"

namespace vorl::py {
namespace {

constexpr std::array<int, 4> TYPE_NUMBERS = {NPY_FLOAT32, NPY_FLOAT64, NPY_COMPLEX64,
                                             NPY_COMPLEX128};
constexpr std::array<const char*, 4> DTYPE_NAMES = {"float32", "float64", "complex64",
                                                    "complex128"};

PyArrayObject* as_array(PyObject* o) { return reinterpret_cast<PyArrayObject*>(o); }

Footprint footprint(PyArrayObject* a) {
  const int nd = PyArray_NDIM(a);
  return {reinterpret_cast<std::uintptr_t>(PyArray_DATA(a)), PyArray_ITEMSIZE(a),
          {PyArray_DIMS(a), PyArray_DIMS(a) + nd}, {PyArray_STRIDES(a), PyArray_STRIDES(a) + nd}};
}

// Strides that are not whole elements cannot be walked element by element.
void check_whole_element_strides(PyArrayObject* a) {
  const npy_intp size = PyArray_ITEMSIZE(a);
  for (int k = 0; k < PyArray_NDIM(a); ++k)
    if (PyArray_DIMS(a)[k] > 1 && PyArray_STRIDES(a)[k] % size != 0)
      panic("array strides must be whole multiples of its element size");
}

// Accepts `o` as an array of element type `d`, or refuses with a TypeError.
PyArrayObject* accept_array(PyObject* o, Dtype d) {
  if (!PyArray_Check(o))
    raise(PyExc_TypeError,
          std::string("'") + Py_TYPE(o)->tp_name + "' object is not an instance of 'ndarray'");
  PyArrayObject* a = as_array(o);
  const auto k = static_cast<std::size_t>(d);
  PyArray_Descr* want = PyArray_DescrFromType(TYPE_NUMBERS[k]);
  const bool same = PyArray_EquivTypes(PyArray_DESCR(a), want);
  Py_DECREF(want);
  if (!same) {
    Ref got = Ref::steal(PyObject_Str(reinterpret_cast<PyObject*>(PyArray_DESCR(a))));
    const char* got_name = got ? PyUnicode_AsUTF8(got.get()) : nullptr;
    if (!got_name) PyErr_Clear();
    raise(PyExc_TypeError, std::string("type mismatch: from=") + (got_name ? got_name : "?") +
                               ", to=" + DTYPE_NAMES[k]);
  }
  return a;
}

constexpr std::array<std::string_view, 4> ARRAY_VARIANTS = {"Float32", "Float64", "Complex32",
                                                            "Complex64"};

HeldArray convert_array_union(PyObject* o, std::string_view union_name, Access access,
                              UnionFailure* outer) {
  ensure_numpy();
  std::optional<UnionFailure> own;
  if (outer == nullptr)
    own.emplace(union_name, std::vector<std::string_view>(ARRAY_VARIANTS.begin(), ARRAY_VARIANTS.end()));
  UnionFailure& failure = outer ? *outer : *own;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto d = static_cast<Dtype>(k);
    auto accepted = try_variant(failure, [&] { return accept_array(o, d); });
    // A refusal of the registry is an internal error, not a refusal of the
    // variant, so the registration happens outside try_variant.
    if (accepted) return HeldArray(Ref::borrow(o), d, access);
  }
  failure.raise();
}

}  // namespace

HeldArray::HeldArray(Ref array, Dtype dtype, Access access) : array_(std::move(array)), dtype_(dtype) {
  PyArrayObject* a = as_array(array_.get());
  check_whole_element_strides(a);
  const Footprint elements = footprint(a);
  if (access == Access::Exclusive) {
    if (!PyArray_ISWRITEABLE(a)) panic("output array is not writeable");
    // Writing through an array whose elements alias each other would make
    // the result depend on the order of writes.
    if (overlaps_itself(elements))
      panic("output array has overlapping elements (a zero or interleaved stride)");
  }
  ticket_ = borrow(elements, access);
}

HeldArray::HeldArray(HeldArray&& o) noexcept
    : array_(std::move(o.array_)), dtype_(o.dtype_), ticket_(std::exchange(o.ticket_, 0)) {}

HeldArray& HeldArray::operator=(HeldArray&& o) noexcept {
  if (this != &o) {
    if (ticket_) vorl::py::release(ticket_);
    array_ = std::move(o.array_);
    dtype_ = o.dtype_;
    ticket_ = std::exchange(o.ticket_, 0);
  }
  return *this;
}

HeldArray::~HeldArray() {
  if (ticket_) vorl::py::release(ticket_);
}

Ref HeldArray::release() {
  if (ticket_) vorl::py::release(std::exchange(ticket_, 0));
  return std::move(array_);
}

std::vector<std::uint64_t> HeldArray::shape() const {
  PyArrayObject* a = as_array(array_.get());
  return {PyArray_DIMS(a), PyArray_DIMS(a) + PyArray_NDIM(a)};
}

void* HeldArray::data() const { return PyArray_DATA(as_array(array_.get())); }

std::vector<std::int64_t> HeldArray::element_strides() const {
  PyArrayObject* a = as_array(array_.get());
  std::vector<std::int64_t> s(static_cast<std::size_t>(PyArray_NDIM(a)));
  for (std::size_t k = 0; k < s.size(); ++k)
    s[k] = PyArray_STRIDES(a)[k] / PyArray_ITEMSIZE(a);
  return s;
}

HeldArray to_read_array(PyObject* o) {
  return convert_array_union(o, "ReadArray", Access::Shared, nullptr);
}

HeldArray to_read_write_array(PyObject* o) {
  return convert_array_union(o, "ReadWriteArray", Access::Exclusive, nullptr);
}

ShapeOrOutArray to_shape_or_out_array(PyObject* o) {
  UnionFailure failure("ShapeOrOutArray",
                       {"Shape", "Float32", "Float64", "Complex32", "Complex64"});
  if (auto shape = try_variant(failure, [&] { return to_u64_list(o); })) return std::move(*shape);
  return convert_array_union(o, "ShapeOrOutArray", Access::Exclusive, &failure);
}

ValOrVec to_val_or_vec(PyObject* o) {
  UnionFailure failure("ValOrVec", {"Val", "Vector"});
  if (auto v = try_variant(failure, [&] { return to_i64(o); })) return *v;
  if (auto v = try_variant(failure, [&] { return to_i64_list(o); })) return std::move(*v);
  failure.raise();
}

Ref new_zeroed_array(Dtype dtype, const std::vector<std::uint64_t>& shape) {
  ensure_numpy();
  std::vector<npy_intp> dims(shape.begin(), shape.end());
  return Ref::check(PyArray_ZEROS(static_cast<int>(dims.size()), dims.data(),
                                  TYPE_NUMBERS[static_cast<std::size_t>(dtype)], 0));
}

}  // namespace vorl::py
