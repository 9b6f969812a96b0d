#include "iter/scratch.hpp"

#include <cstdint>
#include <cstring>
#include <new>

#include "panic.hpp"

namespace vorl::iter::detail {

void* aligned_zeroed_alloc(std::size_t len, std::size_t elem_size) {
  if (len == 0) return nullptr;
  // The byte size, rounded up to the alignment, must stay a valid object size.
  constexpr std::size_t max_bytes = static_cast<std::size_t>(PTRDIFF_MAX) - (SCRATCH_ALIGN - 1);
  if (len > max_bytes / elem_size) panic("capacity overflow");
  const std::size_t bytes = len * elem_size;
  void* p = ::operator new(bytes, std::align_val_t{SCRATCH_ALIGN});
  std::memset(p, 0, bytes);
  return p;
}

void aligned_free(void* p) noexcept {
  if (p) ::operator delete(p, std::align_val_t{SCRATCH_ALIGN});
}

}  // namespace vorl::iter::detail
