#pragma once
// The borrow registry: process-wide record of which array memory the running
// calls read (shared) and write (exclusive).  It is what keeps one call's
// output from being another call's input while both run detached.
#include <cstdint>

namespace vorl::py {

struct MemoryRange {
  std::uintptr_t lo = 0;  // first byte
  std::uintptr_t hi = 0;  // one past the last byte; lo == hi for no bytes
};

enum class Access : std::uint8_t { Shared, Exclusive };

// Registers a range or stops the call with an internal error naming the
// conflict.  Returns the registration's ticket.
std::uint64_t borrow(MemoryRange range, Access access);
void release(std::uint64_t ticket) noexcept;

// True when the range is held exclusively, or (for an exclusive request) held at all.
bool conflicts(MemoryRange range, Access access);

}  // namespace vorl::py
