/*
 * Builds the lane and strip tables of entry points at compile time, one group of four operation
 * rows per element type.
 */
#include "op_table.hpp"

#include <cstddef>

namespace vorl::lwt {
namespace {

template <class T, bool Strips> constexpr auto make_group() {
  typename LiftingOpTableOf<Strips>::template Group<T> g{};
  // No test skips a wavelet here, so one without a lifting definition gets its four entries too.
  for_each_wavelet([&]<class W>(std::size_t k) {
    if constexpr (Strips) {
      g.adjoint_forward[k] = &lifting_strip_entry<W, LiftingOp::AdjointForward, T>;
      g.adjoint_inverse[k] = &lifting_strip_entry<W, LiftingOp::AdjointInverse, T>;
      g.forward[k] = &lifting_strip_entry<W, LiftingOp::Forward, T>;
      g.inverse[k] = &lifting_strip_entry<W, LiftingOp::Inverse, T>;
    } else {
      g.adjoint_forward[k] = &lifting_entry<W, LiftingOp::AdjointForward, T>;
      g.adjoint_inverse[k] = &lifting_entry<W, LiftingOp::AdjointInverse, T>;
      g.forward[k] = &lifting_entry<W, LiftingOp::Forward, T>;
      g.inverse[k] = &lifting_entry<W, LiftingOp::Inverse, T>;
    }
  });
  return g;
}

}  // namespace

// constinit rejects the build unless the table is a constant, so static initialisers in other
// units already find it filled. Groups follow the member order: float, double, c64, c128.
constinit const LiftingOpTable LIFTING_OP_TABLE{make_group<float, false>(), make_group<double, false>(),
                                                make_group<c64, false>(), make_group<c128, false>()};
constinit const LiftingOpTableOf<true> LIFTING_STRIP_OP_TABLE{make_group<float, true>(), make_group<double, true>(),
                                                             make_group<c64, true>(), make_group<c128, true>()};

}  // namespace vorl::lwt
