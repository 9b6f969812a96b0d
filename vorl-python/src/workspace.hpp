#pragma once
// The owned C-order copy of `x` that idwt and dwt_adj work on in place, so
// the caller's array is never written.
#include <optional>

#include "aligned_views.hpp"
#include "iter/copy_over.hpp"
#include "iter/scratch.hpp"
#include "ndarray.hpp"

namespace vorl::py {

template <class T> struct Workspace {
  // A large workspace takes the scratch buffers' huge pages: the passes that
  // cross it along a strided axis then stay within a few pages.  An input
  // that was copied for alignment is already such a copy, and serves as it is.
  explicit Workspace(const AlignedInput<T>& source) : source_(source.view) {
    if (auto copy = source.owned_copy()) {
      view = *copy;
      return;
    }
    storage_.emplace(source_.size() == 0 ? 1 : source_.size());
    view = NdView<T>{storage_->data(), source_.shape, c_strides(source_.shape)};
  }
  // Copies x in, on the worker pool; run detached.
  void fill() {
    if (storage_) iter::parallel::copy_over(source_, view, source_.shape);
  }

  NdView<T> view;

 private:
  NdView<const T> source_;
  std::optional<iter::AlignedBuffer<T>> storage_;
};

}  // namespace vorl::py
