#pragma once
// The borrow registry: process-wide record of which array elements the
// running calls read (shared) and write (exclusive).  It is what keeps one
// call's output from being another call's input while both run detached;
// views that interleave in memory without sharing an element do not
// conflict.
#include <cstdint>

#include "overlap.hpp"

namespace vorl::py {

enum class Access : std::uint8_t { Shared, Exclusive };

// Registers an array's elements or stops the call with an internal error
// naming the conflict.  Returns the registration's ticket, which is nonzero
// and released exactly once.
std::uint64_t borrow(Footprint elements, Access access);
void release(std::uint64_t ticket) noexcept;
// The elements a ticket registered, until it is released.
const Footprint& registered_elements(std::uint64_t ticket) noexcept;
// Releases two registrations at once (one pass through the registry's lock,
// as a call's input and output end together); a zero ticket is skipped.
void release_pair(std::uint64_t first, std::uint64_t second) noexcept;

}  // namespace vorl::py
