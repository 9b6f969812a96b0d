#pragma once
// Interior loops written as plain component loops, each component in the
// class the body gave its row; the compiler vectorises what it can.  The
// scalar path, and the vector path where no hand-written loop exists for
// the processor.
#include <cstddef>

#include "interior.hpp"
#include "taps.hpp"

namespace vorl::lwt {

template <class Path> struct PlainLoops {
  // Out of line: a step's interior runs it from two places.
  template <class S, bool Fused, class R>
  [[gnu::noinline]] static void run(R* t, const R* x, std::ptrdiff_t xs, std::size_t n) {
    for (std::size_t j = 0; j < n; ++j) t[j] = TapArith<Path>::template taps<S, Fused>(t[j], x + j, xs);
  }
  template <class R> static void scale(R* x, std::size_t n, R k) {
    for (std::size_t j = 0; j < n; ++j) x[j] = x[j] * k;
  }
};

}  // namespace vorl::lwt
