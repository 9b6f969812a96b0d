#pragma once
// The lane jobs of the discrete drivers.  Each is called as
//   job(op, scratch, lane)               an in-place lane
//   job(op, scratch, in_lane, out_lane)  a first-pass lane pair
//   job(op, scratch, chunk)              an in-place chunk of N lanes
//   job(op, scratch, in_chunk, out_chunk)
// with op a utils::AnalysisStep or utils::SynthesisStep bound to the call's
// record.  The jobs take every length from the scratch: the analysis reads
// the first n samples of a lane and writes the whole lane as
// [approximation | zeros | detail]; the synthesis reads the head and the
// tail of a lane and writes [rebuilt samples | zeros].
#include "utils/moves.hpp"
#include "utils/steps.hpp"

namespace vorl::dwt::driver {

using ForwardJob = utils::Movement<utils::CopyHead, utils::Stack>;
using InverseJob = utils::Movement<utils::Unstack, utils::CopyPad>;

inline constexpr ForwardJob dwt_forward_lane_job{};
inline constexpr ForwardJob dwt_forward_lane_from_input_job{};
inline constexpr ForwardJob dwt_forward_chunk_job{};
inline constexpr ForwardJob dwt_forward_chunk_from_input_job{};
inline constexpr InverseJob dwt_inverse_lane_job{};
inline constexpr InverseJob dwt_inverse_chunk_job{};

// The periodic layout is the packed one without zeros: the same jobs.
inline constexpr ForwardJob dwt_per_forward_lane_job{};
inline constexpr ForwardJob dwt_per_forward_lane_from_input_job{};
inline constexpr ForwardJob dwt_per_forward_chunk_job{};
inline constexpr ForwardJob dwt_per_forward_chunk_from_input_job{};
inline constexpr InverseJob dwt_per_inverse_lane_job{};
inline constexpr InverseJob dwt_per_inverse_chunk_job{};

}  // namespace vorl::dwt::driver
