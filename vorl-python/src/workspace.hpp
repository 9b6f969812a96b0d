#pragma once
// The owned C-order copy of `x` that idwt and dwt_adj work on in place, so
// the caller's array is never written.
#include "iter/copy_over.hpp"
#include "iter/scratch.hpp"
#include "ndarray.hpp"

namespace vorl::py {

template <class T> struct Workspace {
  // A large workspace takes the scratch buffers' huge pages: the passes that
  // cross it along a strided axis then stay within a few pages.
  explicit Workspace(const NdView<const T>& source)
      : source_(source), storage_(source.size() == 0 ? 1 : source.size()) {
    view = NdView<T>{storage_.data(), source.shape, c_strides(source.shape)};
  }
  // Copies x in, on the worker pool; run detached.
  void fill() { iter::parallel::copy_over(source_, view, source_.shape); }

  NdView<T> view;

 private:
  NdView<const T> source_;
  iter::AlignedBuffer<T> storage_;
};

}  // namespace vorl::py
