#pragma once
// The multilevel skeleton of every driver: run the passes of a LevelPlan on
// the worker pool with one lane job (a Movement of utils/moves.hpp) and one
// bound operation.  Each pass is a chunk stage and then a single-lane stage,
// each stretch with one scratch sized for the pass (no allocation per lane).
#include <cstdint>
#include <source_location>
#include <vector>

#include "iter/copy_over.hpp"
#include "iter/parallel.hpp"
#include "iter/scratch.hpp"
#include "ndarray.hpp"
#include "utils/fill.hpp"
#include "utils/level_plan.hpp"

namespace vorl::utils {

// Scratch of the lifting jobs: evens and odds.
template <class T> struct LiftingScratch {
  using Lane = iter::LiftingLaneScratch<T>;
  using Chunk = iter::LiftingChunkScratch<T>;
  static Lane lane(const Pass& p) { return iter::init_lwt_lane_scratch<T>(p.first, p.second); }
  static Chunk chunk(const Pass& p) { return iter::init_lwt_chunk_scratch<T>(p.first, p.second); }
};

// Scratch of the discrete jobs: the signal and its two coefficient parts.
template <class T> struct DiscreteScratch {
  using Lane = iter::DiscreteLaneScratch<T>;
  using Chunk = iter::DiscreteChunkScratch<T>;
  static Lane lane(const Pass& p) { return iter::init_dwt_lane_scratch<T>(p.n, p.first, p.second); }
  static Chunk chunk(const Pass& p) { return iter::init_dwt_chunk_scratch<T>(p.n, p.first, p.second); }
};

namespace detail {
template <class Scratch, class Job, class Op, class Run>
void with_pass_jobs(const Pass& p, const Job& job, const Op& op, Run&& run) {
  const auto chunk_init = [&] { return Scratch::chunk(p); };
  const auto lane_init = [&] { return Scratch::lane(p); };
  const auto work = [&](auto& scratch, const auto&... items) { job(op, scratch, items...); };
  run(chunk_init, work, lane_init, work);
}
}  // namespace detail

// Analysis direction.  The first pass reads the input's lanes and writes the
// output's; every later one works in place on the output.  When no pass runs
// the input is copied into the output's leading block, and whenever passes
// would leave positions of the output unwritten the output is cleared first,
// so the result never depends on what the output held.
template <class Scratch, class T, class Job, class Op>
void run_analysis(const LevelPlan& plan, const Job& job, const Op& op, const NdView<const T>& input,
                  const NdView<T>& output, std::source_location where) {
  const auto& in_shape = plan.signal_shape();
  if (plan.levels() == 0) {
    if (plan.packed_shape() != in_shape) fill_zero(output);
    iter::parallel::copy_over(input, output, in_shape);
    return;
  }
  if (!plan.first_level_covers_packed_shape()) fill_zero(output);
  bool first = true;
  for (std::uint64_t l = 0; l < plan.levels(); ++l) {
    for (const Pass& p : plan.analysis_passes(l)) {
      detail::with_pass_jobs<Scratch>(p, job, op, [&](auto&&... stages) {
        if (first) {
          // The output lanes span the level's extent along the axis and the
          // input's everywhere else, lane k matching input lane k.
          std::vector<std::uint64_t> out_block = in_shape;
          out_block[p.axis] = p.block[p.axis];
          iter::parallel::lane_pair_pass<typename Scratch::Chunk, typename Scratch::Lane>(
              input, in_shape, output, out_block, p.axis, stages..., where);
        } else {
          iter::parallel::lane_pass<typename Scratch::Chunk, typename Scratch::Lane>(
              output, p.block, p.axis, stages..., where);
        }
      });
      first = false;
    }
  }
}

// Synthesis direction, in place on `work`, from the coarsest level to the
// finest.
template <class Scratch, class T, class Job, class Op>
void run_synthesis(const LevelPlan& plan, const Job& job, const Op& op, const NdView<T>& work,
                   std::source_location where) {
  for (std::uint64_t l = plan.levels(); l-- > 0;) {
    for (const Pass& p : plan.synthesis_passes(l)) {
      detail::with_pass_jobs<Scratch>(p, job, op, [&](auto&&... stages) {
        iter::parallel::lane_pass<typename Scratch::Chunk, typename Scratch::Lane>(
            work, p.block, p.axis, stages..., where);
      });
    }
  }
}

}  // namespace vorl::utils
