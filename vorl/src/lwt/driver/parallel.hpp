#pragma once
// The multilevel lifting drivers, generic over the element type and the
// bound lane operation (a utils::LiftingStep of the record, or any callable
// with the same call forms).
//
// Along an axis of length n transformed at L levels a lane ends as
// [s_L | d_L | ... | d_1]: each level splits the leading ceil(n/2) block
// again.  A level skips an axis whose block has 2 samples or fewer, and
// every axis of the call shrinks to ceil(n/2) after each level, transformed
// or not.  Empty and rank-0 arrays stop with the lane machinery's internal
// errors.
#include <cstdint>
#include <source_location>
#include <span>
#include <vector>

#include "iter/copy_over.hpp"
#include "lwt/driver/jobs.hpp"
#include "ndarray.hpp"
#include "utils/level_plan.hpp"
#include "utils/multilevel.hpp"

namespace vorl::lwt::driver::parallel {

// lwt (op applies `forward`) and ilwt_adj (`adjoint_inverse`).  Level 0, or
// a call that transforms no axis, copies the input.
template <class T, class Op>
void general_nd_forward_multilevel(const Op& op, const NdView<const T>& input, const NdView<T>& output,
                                   std::span<const std::uint64_t> shape,
                                   std::span<const std::uint64_t> axes, std::uint64_t level,
                                   std::source_location where) {
  const std::vector<std::uint64_t> extents(shape.begin(), shape.end());
  const utils::LevelPlan plan(utils::LevelRule::lifting(), axes, extents, extents, level, where);
  utils::run_analysis<utils::LiftingScratch<T>>(plan, ForwardJob{}, op, input, output, where);
}

// ilwt (op applies `inverse`) and lwt_adj (`adjoint_forward`): the input is
// copied into the output, which the levels then rewrite in place, coarsest
// first, over the blocks the analysis transformed.
template <class T, class Op>
void general_nd_inverse_multilevel(const Op& op, const NdView<const T>& input, const NdView<T>& output,
                                   std::span<const std::uint64_t> shape,
                                   std::span<const std::uint64_t> axes, std::uint64_t level,
                                   std::source_location where) {
  const std::vector<std::uint64_t> extents(shape.begin(), shape.end());
  const utils::LevelPlan plan(utils::LevelRule::lifting(), axes, extents, extents, level, where);
  iter::parallel::copy_over(input, output, extents);
  utils::run_synthesis<utils::LiftingScratch<T>>(plan, InverseJob{}, op, output, where);
}

}  // namespace vorl::lwt::driver::parallel
