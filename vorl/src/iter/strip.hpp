#pragma once
#include <cstddef>

namespace vorl::iter {

// `lanes` adjacent lanes of `len` positions: position i of lane k is
// data[i * step + k].  Seen row by row, a strip of a strided pass reads and
// writes whole runs of neighbouring elements.
template <class T> struct Strip {
  T* data;
  std::size_t len;
  std::ptrdiff_t step;
  std::size_t lanes;
};

}  // namespace vorl::iter
