#pragma once
// Length checks shared by the one-level kernels.  A failure is an internal
// error reported at the kernel's caller, so the report names the operation.
#include <cstddef>
#include <cstdint>
#include <source_location>

namespace vorl::dwt::detail {

// Stops with an equality-assertion report: the message, then both values.
[[noreturn]] void fail_equal(const char* message, std::uint64_t left, std::uint64_t right,
                             std::source_location caller);
[[noreturn]] void fail(const char* message, std::source_location caller);

inline void assert_equal(std::uint64_t left, std::uint64_t right, const char* message,
                         std::source_location caller) {
  if (left != right) [[unlikely]] fail_equal(message, left, right, caller);
}

// Phase of a width: output k of a non-periodic level ends at position 2k + c.
constexpr std::size_t phase(std::size_t w) { return (w / 2) % 2; }

// Coefficient length of one non-periodic level of n samples.
constexpr std::size_t coeff_len(std::size_t n, std::size_t w) { return (n + w - phase(w)) / 2; }

// s and d of a non-periodic level: equal lengths, the coefficient length of x.
inline void check_nonperiodic(std::size_t ns, std::size_t nd, std::size_t nx, std::size_t w,
                              std::source_location caller) {
  assert_equal(ns, nd, "'d.len()' must be equal to 's.len()'", caller);
  assert_equal(coeff_len(nx, w), ns, "'s.len()` and `d.len()' are inconsistent with 'x.len()'",
               caller);
}

// s and d of a periodic level: s as long as d or one longer, together as long as x.
inline void check_periodic(std::size_t ns, std::size_t nd, std::size_t nx,
                           std::source_location caller) {
  if (ns != nd && ns != nd + 1) [[unlikely]]
    fail("'d.len()' must be equal to or 1 less than 's.len()'", caller);
  assert_equal(nx, ns + nd, "'s.len()` + `d.len()' must be equal to `x.len()'", caller);
}

}  // namespace vorl::dwt::detail
