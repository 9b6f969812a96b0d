#pragma once
// Whether strided arrays share elements.  Two views of one buffer can
// interleave (`buf[:, 0::2]` and `buf[:, 1::2]`) so that their address
// ranges overlap while no byte belongs to both; only a comparison of the
// index sets themselves tells them apart.  That comparison is a bounded
// integer problem, answered exactly within a work limit and conservatively
// ("they share") beyond it.
#include <cstdint>
#include <vector>

namespace vorl::py {

struct MemoryRange {
  std::uintptr_t lo = 0;  // first byte
  std::uintptr_t hi = 0;  // one past the last byte; lo == hi for no bytes
};

// Where an array's elements lie: element (i_0, ..., i_{n-1}) takes the
// `itemsize` bytes from base + i_0 * strides[0] + ... + i_{n-1} * strides[n-1].
struct Footprint {
  std::uintptr_t base = 0;
  std::int64_t itemsize = 1;
  std::vector<std::int64_t> extents;
  std::vector<std::int64_t> strides;  // bytes, any sign

  // A contiguous run of bytes, as one-byte elements.
  static Footprint bytes(std::uintptr_t lo, std::uintptr_t hi);

  bool empty() const;
  // The bytes from the lowest element to the end of the highest.
  MemoryRange range() const;
};

// Search steps after which a question gets the conservative answer; the
// views arrays are made of take a handful.
inline constexpr std::uint64_t OVERLAP_WORK_LIMIT = 1 << 16;

// Whether some byte belongs to an element of each.
bool share_elements(const Footprint& a, const Footprint& b, std::uint64_t work_limit = OVERLAP_WORK_LIMIT);

// Whether two different indices of `a` reach a common byte (a zero stride
// along an axis of two or more elements always does).
bool overlaps_itself(const Footprint& a, std::uint64_t work_limit = OVERLAP_WORK_LIMIT);

}  // namespace vorl::py
