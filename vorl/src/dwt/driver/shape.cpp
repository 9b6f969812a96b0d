/*
 * Computes how long each transformed axis becomes when the coefficients of all levels are packed
 * end to end. get_transform_shape validates the axes, then hands each distinct one to
 * packed_extent, which walks the levels and sends its sums and products through the checked
 * helpers, so an overflow throws instead of wrapping.
 */
#include "dwt/driver/shape.hpp"

#include <cstdint>
#include <source_location>
#include <span>
#include <vector>

#include "lib.hpp"
#include "panic.hpp"

namespace vorl::dwt::driver {
namespace {
std::uint64_t checked_add(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_add_overflow(a, b, &r)) throw ShapeOverflow();
  return r;
}
std::uint64_t checked_mul(std::uint64_t a, std::uint64_t b) {
  std::uint64_t r;
  if (__builtin_mul_overflow(a, b, &r)) throw ShapeOverflow();
  return r;
}
}  // namespace

std::uint64_t packed_extent(std::uint64_t n, std::uint64_t level, std::uint64_t width) {
  std::uint64_t total = 0;
  std::uint64_t b = n;
  for (std::uint64_t l = 1; l <= level; ++l) {
    const std::uint64_t next = dwt_coeff_len(b, width);
    // With level 10 and the length first repeating at l = 4, levels 4 to 10 add 7 * b, and the
    // final b is the approximation.
    if (next == b) {
      // A fixed point: every remaining level adds the same length.
      total = checked_add(total, checked_mul(level - l + 1, b));
      return checked_add(total, b);
    }
    b = next;
    total = checked_add(total, b);
  }
  return checked_add(total, b);
}

std::vector<std::uint64_t> get_transform_shape(const std::vector<std::uint64_t>& shape,
                                               std::span<const std::uint64_t> axes,
                                               std::uint64_t level, std::uint64_t width,
                                               bool periodic, std::source_location where) {
  for (auto a : axes)
    if (a >= shape.size()) panic("assertion failed: every axis is below the rank", where);
  std::vector<std::uint64_t> out = shape;
  if (periodic || level == 0) return out;
  std::vector<bool> done(shape.size(), false);
  for (auto a : axes) {
    // A repeated axis would give the same extent, since shape is read and not out; skipping it
    // only saves work.
    if (done[a]) continue;
    done[a] = true;
    out[a] = packed_extent(shape[a], level, width);
  }
  return out;
}

}  // namespace vorl::dwt::driver
