/*
 * Builds the text of each internal error and hands it to panic, which throws, so none of these
 * functions returns. The caller's location is passed along, so the error points at the check that
 * failed rather than at this code.
 */
#include "utils/messages.hpp"

#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

#include "panic.hpp"

namespace vorl::utils {

void invalid_stack_lengths(std::uint64_t first, std::uint64_t second, std::uint64_t lane,
                           std::source_location where) {
  panic("invalid lengths for slice stack, first: " + std::to_string(first) +
            ", second: " + std::to_string(second) + ", third: " + std::to_string(lane),
        where);
}

void equality_failed(std::uint64_t left, std::uint64_t right, std::string_view message,
                     std::source_location where) {
  std::string text = "assertion `left == right` failed";
  // An empty message leaves out the colon as well, so the first line ends at "failed" and the two
  // values follow on their own lines.
  if (!message.empty()) text += ": " + std::string(message);
  panic(text + "\n  left: " + std::to_string(left) + "\n right: " + std::to_string(right), where);
}

void assertion_failed(std::string_view condition, std::source_location where) {
  panic("assertion failed: " + std::string(condition), where);
}

void mid_beyond_len(std::source_location where) { panic("mid > len", where); }

void index_out_of_bounds(std::uint64_t len, std::uint64_t index, std::source_location where) {
  panic("index out of bounds: the len is " + std::to_string(len) + " but the index is " +
            std::to_string(index),
        where);
}

}  // namespace vorl::utils
