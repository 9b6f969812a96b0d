#pragma once
// The core reads and writes elements through typed references, which must be
// aligned, at strides of whole elements; NumPy arrays need be neither (a
// buffer at an odd offset, a field of a packed record, bytes from a file).
// Such an input is read from an aligned C-order copy, and such an output is
// computed into an aligned array whose elements are then copied over, so
// both give the bits of the direct call and bytes between elements are
// never written.  Both copies go through the layout the argument was
// converted with.  Addressable arrays are used as they are, with no copy.
#include <optional>

#include "binding/arrays.hpp"

namespace vorl::py {

// NumPy's own copies, which move bytes and so keep every bit.
Ref aligned_c_copy(PyObject* array);
void copy_into(PyObject* target, PyObject* source);  // same shape and element type

template <class T> class AlignedInput {
 public:
  explicit AlignedInput(const HeldArray& x) {
    if (x.addressable()) {
      view = x.view<T>().as_const();
    } else {
      copy_ = aligned_c_copy(x.layout_view(false).get());
      view = element_view<const T>(copy_.get());
    }
  }
  // The copy, when one was made: a C-order array that belongs to this call.
  std::optional<NdView<T>> owned_copy() const {
    if (!copy_) return std::nullopt;
    return element_view<T>(copy_.get());
  }

  NdView<const T> view;

 private:
  Ref copy_;
};

template <class T> class AlignedOutput {
 public:
  explicit AlignedOutput(const HeldArray& out) {
    if (out.addressable()) {
      view = out.view<T>();
    } else {
      target_ = out.layout_view(true);
      staging_ = new_zeroed_array(out.dtype(), out.shape());
      view = element_view<T>(staging_.get());
    }
  }
  // After the computation: the staged result goes to the caller's array.
  void finish() {
    if (staging_) copy_into(target_.get(), staging_.get());
  }

  NdView<T> view;

 private:
  Ref target_;
  Ref staging_;
};

}  // namespace vorl::py
