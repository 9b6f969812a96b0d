#include "arrays.hpp"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "convert.hpp"
#include "iter/array_info.hpp"
#include "numpy.hpp"

namespace vorl::py {
namespace {

constexpr std::array<int, 4> TYPE_NUMBERS = {NPY_FLOAT32, NPY_FLOAT64, NPY_COMPLEX64,
                                             NPY_COMPLEX128};
constexpr std::array<const char*, 4> DTYPE_NAMES = {"float32", "float64", "complex64",
                                                    "complex128"};

PyArrayObject* as_array(PyObject* o) { return reinterpret_cast<PyArrayObject*>(o); }

constexpr std::array<std::int64_t, 4> ITEM_SIZES = {4, 8, 8, 16};

// The one reading of an array's layout.  The element size is the element
// type's, which the caller read off the descriptor just before, with no
// Python code run in between.
Footprint read_layout(PyArrayObject* a, Dtype dtype) {
  const int nd = PyArray_NDIM(a);
  return {reinterpret_cast<std::uintptr_t>(PyArray_DATA(a)), ITEM_SIZES[static_cast<std::size_t>(dtype)],
          {PyArray_DIMS(a), PyArray_DIMS(a) + nd}, {PyArray_STRIDES(a), PyArray_STRIDES(a) + nd}};
}

// The descriptors of the four element types, made once: a call compares
// against them without creating or reference-counting a descriptor, which on
// a free-threaded interpreter would contend on the shared objects.
PyArray_Descr* const* element_descriptors() {
  static PyArray_Descr* const* table = [] {
    static PyArray_Descr* d[4];
    for (std::size_t k = 0; k < 4; ++k) d[k] = PyArray_DescrFromType(TYPE_NUMBERS[k]);  // kept for good
    return d;
  }();
  return table;
}

// The element type of an array of one of the four types, found without
// raising anything.
std::optional<Dtype> element_type_of(PyObject* o) {
  if (!PyArray_Check(o)) return std::nullopt;
  PyArray_Descr* have = PyArray_DESCR(as_array(o));
  PyArray_Descr* const* want = element_descriptors();
  for (std::size_t k = 0; k < 4; ++k)
    if (have == want[k]) return static_cast<Dtype>(k);
  for (std::size_t k = 0; k < 4; ++k)
    if (PyArray_EquivTypes(have, want[k])) return static_cast<Dtype>(k);
  return std::nullopt;
}

// Why `o` is not an array of element type `d`, as the TypeError that the
// union lists among its variants' refusals.
[[noreturn]] void refuse_array(PyObject* o, Dtype d) {
  if (!PyArray_Check(o))
    raise(PyExc_TypeError,
          std::string("'") + Py_TYPE(o)->tp_name + "' object is not an instance of 'ndarray'");
  Ref got = Ref::steal(PyObject_Str(reinterpret_cast<PyObject*>(PyArray_DESCR(as_array(o)))));
  const char* got_name = got ? PyUnicode_AsUTF8(got.get()) : nullptr;
  if (!got_name) PyErr_Clear();
  raise(PyExc_TypeError, std::string("type mismatch: from=") + (got_name ? got_name : "?") +
                             ", to=" + DTYPE_NAMES[static_cast<std::size_t>(d)]);
}

constexpr std::array<std::string_view, 4> ARRAY_VARIANTS = {"Float32", "Float64", "Complex32",
                                                            "Complex64"};

// The variant is read off the array's descriptor; only when no variant
// accepts are the refusals composed, each variant's in turn, so a call that
// succeeds never formats an error.  A refusal of the registry is an internal
// error, not a refusal of the variant, so registration comes after the choice.
HeldArray convert_array_union(PyObject* o, std::string_view union_name, Access access,
                              UnionFailure* outer) {
  ensure_numpy();
  if (const auto d = element_type_of(o)) return HeldArray(Ref::borrow(o), *d, access);
  std::optional<UnionFailure> own;
  if (outer == nullptr)
    own.emplace(union_name, std::vector<std::string_view>(ARRAY_VARIANTS.begin(), ARRAY_VARIANTS.end()));
  UnionFailure& failure = outer ? *outer : *own;
  for (std::size_t k = 0; k < 4; ++k)
    try_variant(failure, [&]() -> int { refuse_array(o, static_cast<Dtype>(k)); });
  failure.raise();
}

}  // namespace

HeldArray::HeldArray(Ref array, Dtype dtype, Access access) : array_(std::move(array)), dtype_(dtype) {
  PyArrayObject* a = as_array(array_.get());
  Footprint layout = read_layout(a, dtype);
  if (access == Access::Exclusive) {
    if (!PyArray_ISWRITEABLE(a)) panic("output array is not writeable");
    // Writing through an array whose elements alias each other would make
    // the result depend on the order of writes.
    if (overlaps_itself(layout))
      panic("output array has overlapping elements (a zero or interleaved stride)");
  }
  ticket_ = borrow(std::move(layout), access);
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

Ref HeldArray::release_with(HeldArray& result, HeldArray& other) {
  vorl::py::release_pair(std::exchange(result.ticket_, 0), std::exchange(other.ticket_, 0));
  return std::move(result.array_);
}

std::vector<std::uint64_t> HeldArray::shape() const {
  const Footprint& l = layout();
  return {l.extents.begin(), l.extents.end()};
}

bool HeldArray::addressable() const {
  // An element's size is a multiple of its component's alignment, so with
  // whole-element strides the first element decides for all.  The stride of
  // an axis of one element is never taken.
  const auto alignment = static_cast<std::uintptr_t>(
      (dtype_ == Dtype::Float32 || dtype_ == Dtype::Complex32) ? alignof(float) : alignof(double));
  const Footprint& l = layout();
  if (l.base % alignment != 0) return false;
  for (std::size_t k = 0; k < l.extents.size(); ++k)
    if (l.extents[k] > 1 && l.strides[k] % l.itemsize != 0) return false;
  return true;
}

std::vector<std::int64_t> HeldArray::element_strides() const {
  const Footprint& l = layout();
  std::vector<std::int64_t> s(l.strides.size());
  for (std::size_t k = 0; k < s.size(); ++k) s[k] = l.strides[k] / l.itemsize;
  return s;
}

Ref HeldArray::layout_view(bool writeable) const {
  PyArray_Descr* descr = element_descriptors()[static_cast<std::size_t>(dtype_)];
  Py_INCREF(descr);  // NumPy takes this reference
  const Footprint& l = layout();
  const std::vector<npy_intp> dims(l.extents.begin(), l.extents.end());
  const std::vector<npy_intp> strides(l.strides.begin(), l.strides.end());
  Ref view = Ref::check(PyArray_NewFromDescr(
      &PyArray_Type, descr, static_cast<int>(dims.size()), dims.data(), strides.data(),
      reinterpret_cast<void*>(l.base), writeable ? NPY_ARRAY_WRITEABLE : 0,
      nullptr));
  // The base keeps the caller's buffer alive for as long as the view lives.
  if (PyArray_SetBaseObject(as_array(view.get()), Py_NewRef(array_.get())) < 0) throw PyErrorSet{};
  return view;
}

void* array_data(PyObject* array) { return PyArray_DATA(as_array(array)); }

std::vector<std::uint64_t> array_shape(PyObject* array) {
  PyArrayObject* a = as_array(array);
  return {PyArray_DIMS(a), PyArray_DIMS(a) + PyArray_NDIM(a)};
}

std::vector<std::int64_t> array_element_strides(PyObject* array) {
  PyArrayObject* a = as_array(array);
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
  // A non-empty array of one of the four types is never a shape (iterating it
  // gives floats or arrays, which have no integer index), so it skips the
  // Shape variant's refusal.  An empty one would be taken as a shape.
  ensure_numpy();
  if (PyArray_CheckExact(o) && PyArray_SIZE(as_array(o)) > 0) {
    if (const auto d = element_type_of(o)) return HeldArray(Ref::borrow(o), *d, Access::Exclusive);
  }
  UnionFailure failure("ShapeOrOutArray",
                       {"Shape", "Float32", "Float64", "Complex32", "Complex64"});
  if (auto shape = try_variant(failure, [&] { return to_u64_list(o); })) return std::move(*shape);
  return convert_array_union(o, "ShapeOrOutArray", Access::Exclusive, &failure);
}

ValOrVec to_val_or_vec(PyObject* o) {
  // An int is never a sequence and a list or tuple never has an integer
  // index, so each goes straight to its own variant; only a failure takes
  // the full union path, which composes the message.
  if (PyLong_CheckExact(o) || PyTuple_CheckExact(o) || PyList_CheckExact(o)) {
    try {
      if (PyLong_CheckExact(o)) return to_i64(o);
      return to_i64_list(o);
    } catch (const PyErrorSet&) {
      PyErr_Clear();
    }
  }
  UnionFailure failure("ValOrVec", {"Val", "Vector"});
  if (auto v = try_variant(failure, [&] { return to_i64(o); })) return *v;
  if (auto v = try_variant(failure, [&] { return to_i64_list(o); })) return std::move(*v);
  failure.raise();
}

void check_array_size(Dtype dtype, const std::vector<std::uint64_t>& shape, const char* what) {
  // NumPy counts extents and bytes in its signed index type.
  constexpr auto limit = static_cast<std::uint64_t>(NPY_MAX_INTP);
  auto bytes = static_cast<std::uint64_t>(ITEM_SIZES[static_cast<std::size_t>(dtype)]);
  bool fits = true, overflow = false;
  for (auto e : shape) {
    fits = fits && e <= limit;
    overflow = overflow || __builtin_mul_overflow(bytes, e, &bytes);
  }
  if (!fits || (bytes != 0 && (overflow || bytes > limit)))
    raise(PyExc_OverflowError, std::string(what) + " " + iter::format_extents(shape) + " is too large for an array");
}

Ref new_zeroed_array(Dtype dtype, const std::vector<std::uint64_t>& shape) {
  ensure_numpy();
  check_array_size(dtype, shape, "shape");
  std::vector<npy_intp> dims(shape.begin(), shape.end());
  return Ref::check(PyArray_ZEROS(static_cast<int>(dims.size()), dims.data(),
                                  TYPE_NUMBERS[static_cast<std::size_t>(dtype)], 0));
}

}  // namespace vorl::py
