#pragma once
// Internal-error texts of the lane jobs and the stacking routines.  The
// checks guard the contract between a driver, its scratch and its jobs; the
// drivers' own sizes never trip them.
#include <cstdint>
#include <source_location>
#include <string_view>

namespace vorl::utils {

// "invalid lengths for slice stack, first: {}, second: {}, third: {}"
[[noreturn]] void invalid_stack_lengths(std::uint64_t first, std::uint64_t second,
                                        std::uint64_t lane, std::source_location where);

// An equality assertion: "assertion `left == right` failed[: message]" and
// both values on their own lines.
[[noreturn]] void equality_failed(std::uint64_t left, std::uint64_t right, std::string_view message,
                                  std::source_location where);

// "assertion failed: " followed by the condition that did not hold.
[[noreturn]] void assertion_failed(std::string_view condition, std::source_location where);

// A lane too short to split where a stacking routine splits it.
[[noreturn]] void mid_beyond_len(std::source_location where);

// "index out of bounds: the len is {} but the index is {}"
[[noreturn]] void index_out_of_bounds(std::uint64_t len, std::uint64_t index,
                                      std::source_location where);

}  // namespace vorl::utils
