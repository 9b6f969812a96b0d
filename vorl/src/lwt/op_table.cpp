#include "op_table.hpp"

namespace vorl::lwt {
namespace {

template <class T> constexpr LiftingOpGroup<T> make_group() {
  LiftingOpGroup<T> g{};
  for_each_wavelet([&]<class W>(std::size_t k) {
    g.adjoint_forward[k] = &lifting_entry<W, LiftingOp::AdjointForward, T>;
    g.adjoint_inverse[k] = &lifting_entry<W, LiftingOp::AdjointInverse, T>;
    g.forward[k] = &lifting_entry<W, LiftingOp::Forward, T>;
    g.inverse[k] = &lifting_entry<W, LiftingOp::Inverse, T>;
  });
  return g;
}

}  // namespace

constinit const LiftingOpTable LIFTING_OP_TABLE{make_group<float>(), make_group<double>(),
                                                make_group<c64>(), make_group<c128>()};

}  // namespace vorl::lwt
