/*
 * Formats failed length checks out of line and passes them to panic with the kernel's caller,
 * keeping string building out of the inline checks.
 */
#include "checks.hpp"

#include <string>

#include "panic.hpp"

namespace vorl::dwt::detail {

void fail_equal(const char* message, std::uint64_t left, std::uint64_t right,
                std::source_location caller) {
  panic(std::string("assertion `left == right` failed: ") + message +
            "\n  left: " + std::to_string(left) + "\n right: " + std::to_string(right),
        caller);
}

void fail(const char* message, std::source_location caller) { panic(message, caller); }

}  // namespace vorl::dwt::detail
