#include "iter/scratch.hpp"

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <new>

#include "panic.hpp"

namespace vorl::iter::detail {

namespace {
// Buffers from this size on come straight from the kernel: its fresh pages
// are already zero, so nothing writes them twice, and on huge pages a
// buffer the size of a long lane or an array costs 512 times fewer faults.
constexpr std::size_t LARGE_BYTES = std::size_t{2} << 20;

bool large(std::size_t bytes) { return bytes >= LARGE_BYTES; }

// Smaller buffers come back to the thread that frees them.  Every stretch of
// a pass asks for the same sizes again; handing them back to malloc instead
// lets it trim its heap, which costs a TLB shootdown across all the workers
// and fresh page faults in the next stretch.  Reuse is by exact size; a
// thread keeps at most CACHE_BYTES, and the blocks it freed last (the sizes
// of the pass running now) push out the oldest.
class ThreadCache {
 public:
  void* take(std::size_t bytes) {
    for (std::size_t k = count_; k-- > 0;) {
      if (blocks_[k].bytes != bytes) continue;
      void* p = blocks_[k].p;
      std::memmove(blocks_ + k, blocks_ + k + 1, (count_ - k - 1) * sizeof(Block));
      --count_;
      total_ -= bytes;
      return p;
    }
    return nullptr;
  }
  bool keep(void* p, std::size_t bytes) {
    if (bytes > CACHE_BYTES) return false;
    std::size_t drop = 0;
    for (; count_ - drop == MAX_BLOCKS || total_ + bytes > CACHE_BYTES; ++drop) {
      total_ -= blocks_[drop].bytes;
      release(blocks_[drop]);
    }
    std::memmove(blocks_, blocks_ + drop, (count_ - drop) * sizeof(Block));
    count_ -= drop;
    blocks_[count_++] = {p, bytes};
    total_ += bytes;
    return true;
  }
  ~ThreadCache() {
    for (std::size_t k = 0; k < count_; ++k) release(blocks_[k]);
  }

 private:
  static constexpr std::size_t MAX_BLOCKS = 128;
  static constexpr std::size_t CACHE_BYTES = std::size_t{4} << 20;
  struct Block {
    void* p;
    std::size_t bytes;
  };
  static void release(const Block& b) { ::operator delete(b.p, std::align_val_t{SCRATCH_ALIGN}); }

  Block blocks_[MAX_BLOCKS];
  std::size_t count_ = 0;
  std::size_t total_ = 0;
};

thread_local ThreadCache cache;
}  // namespace

void* aligned_zeroed_alloc(std::size_t len, std::size_t elem_size) {
  if (len == 0) return nullptr;
  // The byte size, rounded up to the alignment, must stay a valid object size.
  constexpr std::size_t max_bytes = static_cast<std::size_t>(PTRDIFF_MAX) - (SCRATCH_ALIGN - 1);
  if (len > max_bytes / elem_size) panic("capacity overflow");
  const std::size_t bytes = len * elem_size;
  if (large(bytes)) {
    void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
#if defined(MADV_HUGEPAGE)
    ::madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without it the pages are small
#endif
    return p;
  }
  void* p = cache.take(bytes);
  if (!p) p = ::operator new(bytes, std::align_val_t{SCRATCH_ALIGN});
  std::memset(p, 0, bytes);
  return p;
}

void aligned_free(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  if (large(bytes)) ::munmap(p, bytes);
  else if (!cache.keep(p, bytes)) ::operator delete(p, std::align_val_t{SCRATCH_ALIGN});
}

}  // namespace vorl::iter::detail
