/*
 * Cold failure path of the strided lane copies: it puts both lengths into the message and panics
 * at the passed-in source location.
 */
#include "iter/strided_slice.hpp"

#include <cstdint>
#include <source_location>
#include <string>

namespace vorl::iter::detail {

void slice_too_long(std::uint64_t buffer_len, std::uint64_t lane_len, std::source_location where) {
  panic("Output slice with length " + std::to_string(buffer_len) +
            " too long for strided slice with length " + std::to_string(lane_len) + ".",
        where);
}

}  // namespace vorl::iter::detail
