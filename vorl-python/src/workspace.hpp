#pragma once
// The owned C-order copy of `x` that idwt and dwt_adj work on in place, so
// the caller's array is never written.
#include <memory>

#include "iter/copy_over.hpp"
#include "ndarray.hpp"

namespace vorl::py {

template <class T> struct Workspace {
  explicit Workspace(const NdView<const T>& source)
      : source_(source), storage_(new T[source.size() == 0 ? 1 : source.size()]) {
    view = NdView<T>{storage_.get(), source.shape, c_strides(source.shape)};
  }
  // Copies x in, on the worker pool; run detached.
  void fill() { iter::parallel::copy_over(source_, view, source_.shape); }

  NdView<T> view;

 private:
  NdView<const T> source_;
  std::unique_ptr<T[]> storage_;
};

}  // namespace vorl::py
