#pragma once
// The four multilevel discrete drivers, generic over the element type and
// the bound lane operation.
//
// Non-periodic: the analysis writes the packed layout of every level into
// an output of the packed shape (get_transform_shape); along an axis level l
// rewrites its region as [A_l | zeros | D_l] and level l+1 works on A_l.  An
// axis whose coefficient length would be 1 or less (width 2, blocks of 2 or
// fewer) is left alone at that level and every later one.  The synthesis
// works in place on a workspace holding the packed coefficients and copies
// the rebuilt signal into the output at the end.
//
// Periodic: the output keeps the input's shape; a level turns a block of n
// into [ceil(n/2) | floor(n/2)]; blocks of 2 or fewer are left alone.
//
// Every call writes every element of its output.  Empty and rank-0 arrays
// stop with the lane machinery's internal errors.
#include <cstdint>
#include <source_location>
#include <span>
#include <vector>

#include "dwt/driver/driver.hpp"
#include "dwt/driver/jobs.hpp"
#include "iter/copy_over.hpp"
#include "ndarray.hpp"
#include "utils/level_plan.hpp"
#include "utils/multilevel.hpp"

namespace vorl::dwt::driver::parallel {

namespace detail {
inline std::vector<std::uint64_t> to_vector(std::span<const std::uint64_t> s) { return {s.begin(), s.end()}; }
}  // namespace detail

// dwt (op applies `forward` with the record's bc) and idwt_adj
// (`adjoint_inverse`).  out_shape is the packed shape of in_shape.
template <class T, class Op>
void general_nd_forward_multilevel(const Op& op, const NdView<const T>& input, const NdView<T>& output,
                                   std::span<const std::uint64_t> in_shape,
                                   std::span<const std::uint64_t> out_shape, const LevelSpec& spec,
                                   std::source_location where = std::source_location::current()) {
  const utils::LevelPlan plan(utils::LevelRule::packed(spec.width), spec.axes, detail::to_vector(in_shape),
                              detail::to_vector(out_shape), spec.level, where);
  utils::run_analysis<utils::DiscreteScratch<T>>(plan, ForwardJob{}, op, input, output, where);
}

// idwt (op applies `inverse`) and dwt_adj (`adjoint_forward` with the
// record's bc).  `workspace` holds the packed coefficients (work_shape) and
// is overwritten; the output receives the signal of shape out_shape.
template <class T, class Op>
void general_nd_inverse_multilevel(const Op& op, const NdView<T>& workspace, const NdView<T>& output,
                                   std::span<const std::uint64_t> work_shape,
                                   std::span<const std::uint64_t> out_shape, const LevelSpec& spec,
                                   std::source_location where = std::source_location::current()) {
  const utils::LevelPlan plan(utils::LevelRule::packed(spec.width), spec.axes, detail::to_vector(out_shape),
                              detail::to_vector(work_shape), spec.level, where);
  utils::run_synthesis_into<utils::DiscreteScratch<T>>(plan, InverseJob{}, op, workspace, output, where);
}

// dwt_per (op applies `forward_per`) and idwt_per_adj (`adjoint_inverse_per`).
template <class T, class Op>
void general_nd_per_forward_multilevel(const Op& op, const NdView<const T>& input, const NdView<T>& output,
                                       std::span<const std::uint64_t> shape,
                                       std::span<const std::uint64_t> axes, std::uint64_t level,
                                       std::source_location where = std::source_location::current()) {
  const auto extents = detail::to_vector(shape);
  const utils::LevelPlan plan(utils::LevelRule::periodic(), axes, extents, extents, level, where);
  utils::run_analysis<utils::DiscreteScratch<T>>(plan, ForwardJob{}, op, input, output, where);
}

// idwt_per (op applies `inverse_per`) and dwt_per_adj (`adjoint_forward_per`):
// the input is copied into the output, which the levels rewrite in place.
template <class T, class Op>
void general_nd_per_inverse_multilevel(const Op& op, const NdView<const T>& input, const NdView<T>& output,
                                       std::span<const std::uint64_t> shape,
                                       std::span<const std::uint64_t> axes, std::uint64_t level,
                                       std::source_location where = std::source_location::current()) {
  const auto extents = detail::to_vector(shape);
  const utils::LevelPlan plan(utils::LevelRule::periodic(), axes, extents, extents, level, where);
  iter::parallel::copy_over(input, output, extents);
  utils::run_synthesis<utils::DiscreteScratch<T>>(plan, InverseJob{}, op, output, where);
}

}  // namespace vorl::dwt::driver::parallel
