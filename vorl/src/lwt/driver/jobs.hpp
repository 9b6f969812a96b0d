#pragma once
// The lane jobs of the lifting drivers.  Each is called as
//   job(op, scratch, lane)               an in-place lane
//   job(op, scratch, in_lane, out_lane)  a first-pass lane pair
//   job(op, scratch, chunk)              an in-place chunk of N lanes
//   job(op, scratch, in_chunk, out_chunk)
// with op a utils::LiftingStep bound to the call's record.  A chunk gives its
// lanes exactly the results of the lane form.
#include "utils/moves.hpp"
#include "utils/steps.hpp"

namespace vorl::lwt::driver {

// Analysis direction: lane -> (evens, odds) -> op -> [evens | odds].
using ForwardJob = utils::Movement<utils::Deinterleave, utils::Stack>;
inline constexpr ForwardJob lwt_forward_lane_job{};
inline constexpr ForwardJob lwt_forward_lane_from_input_job{};
inline constexpr ForwardJob lwt_forward_chunk_job{};
inline constexpr ForwardJob lwt_forward_chunk_from_input_job{};

// Synthesis direction: [evens | odds] -> op -> evens and odds interleaved.
using InverseJob = utils::Movement<utils::Unstack, utils::Interleave>;
inline constexpr InverseJob lwt_inverse_lane_job{};
inline constexpr InverseJob lwt_inverse_chunk_job{};

}  // namespace vorl::lwt::driver
