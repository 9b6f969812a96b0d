#pragma once
// The packed output shape of the non-periodic multilevel transform.
#include <cstdint>
#include <source_location>
#include <span>
#include <stdexcept>
#include <vector>

namespace vorl::dwt::driver {

// A packed extent that does not fit in 64 bits.
struct ShapeOverflow : std::overflow_error {
  ShapeOverflow() : std::overflow_error("packed shape does not fit in 64 bits") {}
};

// Sum over levels 1..level of the coefficient lengths B_l of an axis of
// extent n, with the last level counted twice (approximation and detail).
// Lengths stop changing after a few dozen levels, so any level is answered in
// closed form from there on; throws ShapeOverflow when the sum overflows.
std::uint64_t packed_extent(std::uint64_t n, std::uint64_t level, std::uint64_t width);

// Each distinct listed axis gets its packed extent; the other axes keep
// theirs.  With `periodic` set, or level 0, the shape is returned unchanged.
// Every axis must be below the rank (an internal error reported at `where`).
std::vector<std::uint64_t> get_transform_shape(
    const std::vector<std::uint64_t>& shape, std::span<const std::uint64_t> axes,
    std::uint64_t level, std::uint64_t width, bool periodic,
    std::source_location where = std::source_location::current());

}  // namespace vorl::dwt::driver
