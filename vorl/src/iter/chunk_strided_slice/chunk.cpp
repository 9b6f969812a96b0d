/*
 * Raises the panic for chunk buffers of unequal lengths.
 */
#include "iter/chunk_strided_slice/chunk.hpp"

#include <source_location>
#include <string>

namespace vorl::iter::chunk_strided_slice::detail {

// The word in which comes from the caller: copy_into passes sink, copy_from source.
void unequal_buffers(const char* which, std::source_location where) {
  panic(std::string("every ") + which + " buffer must have the length of the first", where);
}

}  // namespace vorl::iter::chunk_strided_slice::detail
