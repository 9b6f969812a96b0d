#include "borrow.hpp"

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "panic.hpp"

namespace vorl::py {
namespace {

// Every thread that runs calls takes the registry's lock a few times per
// call, so what it does under the lock is kept short and allocation-free: a
// scan of the registered byte ranges, which lie side by side in one array
// (a walk from node to node would miss the cache at every step, on lines
// that other threads keep writing), the exact comparison only for ranges
// that meet, and one slot taken or given back.  Registrations are made
// before and freed after; the arrays grow outside the lock.

struct Registration {
  Footprint elements;
  MemoryRange range;
  Access access;
  std::size_t slot = 0;  // its index in the registry's arrays, under the lock
};

// Held for short scans by many threads, so a waiter spins briefly before it
// sleeps: a sleeping waiter costs both threads a system call, many times the
// work under the lock.
class RegistryMutex {
 public:
  void lock() { pthread_mutex_lock(&m_); }
  void unlock() { pthread_mutex_unlock(&m_); }

 private:
#ifdef PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP
  pthread_mutex_t m_ = PTHREAD_ADAPTIVE_MUTEX_INITIALIZER_NP;
#else
  pthread_mutex_t m_ = PTHREAD_MUTEX_INITIALIZER;
#endif
};

class Registry {
 public:
  // Registers `r`, or returns false (leaving it unregistered) on a conflict.
  bool add(Registration* r) {
    while (true) {
      std::size_t capacity = 0;
      {
        std::lock_guard lock(mutex_);
        if (size_ < capacity_) {
          if (conflicts_locked(r->elements, r->range, r->access)) return false;
          r->slot = size_;
          ranges_[size_] = r->range;
          owners_[size_++] = r;
          return true;
        }
        capacity = capacity_;
      }
      grow(capacity);
    }
  }

  void remove(Registration* first, Registration* second = nullptr) noexcept {
    std::lock_guard lock(mutex_);
    remove_locked(first);
    if (second != nullptr) remove_locked(second);
  }

  bool conflicts(const Footprint& elements, Access access) {
    const MemoryRange range = elements.range();
    std::lock_guard lock(mutex_);
    return conflicts_locked(elements, range, access);
  }

 private:
  bool conflicts_locked(const Footprint& elements, const MemoryRange& range, Access access) const {
    if (range.lo == range.hi) return false;
    for (std::size_t k = 0; k < size_; ++k) {
      const MemoryRange& other = ranges_[k];
      if (other.hi <= range.lo || range.hi <= other.lo || other.lo == other.hi) continue;
      const Registration* r = owners_[k];
      if ((access == Access::Exclusive || r->access == Access::Exclusive) && share_elements(r->elements, elements))
        return true;
    }
    return false;
  }

  void remove_locked(Registration* r) noexcept {
    const std::size_t last = --size_;
    ranges_[r->slot] = ranges_[last];
    owners_[r->slot] = owners_[last];
    owners_[r->slot]->slot = r->slot;
  }

  // Doubles arrays found full at `seen` slots; a thread that grew them first
  // makes this one's arrays unneeded.
  void grow(std::size_t seen) {
    const std::size_t want = std::max<std::size_t>(64, 2 * seen);
    auto ranges = std::make_unique<MemoryRange[]>(want);
    auto owners = std::make_unique<Registration*[]>(want);
    {
      std::lock_guard lock(mutex_);
      if (capacity_ != seen) return;
      std::copy_n(ranges_.get(), size_, ranges.get());
      std::copy_n(owners_.get(), size_, owners.get());
      ranges_.swap(ranges);
      owners_.swap(owners);
      capacity_ = want;
    }
    // The old arrays are freed here, outside the lock.
  }

  RegistryMutex mutex_;
  std::unique_ptr<MemoryRange[]> ranges_;
  std::unique_ptr<Registration*[]> owners_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

Registry& registry() {
  static auto* r = new Registry;  // never destroyed before the interpreter
  return *r;
}

}  // namespace

bool conflicts(const Footprint& elements, Access access) { return registry().conflicts(elements, access); }

std::uint64_t borrow(Footprint elements, Access access) {
  const MemoryRange range = elements.range();
  auto r = std::make_unique<Registration>(Registration{std::move(elements), range, access});
  if (!registry().add(r.get())) {
    if (access == Access::Exclusive)
      panic("cannot write to the output array: its memory is already in use by this or another call");
    panic("cannot read the input array: its memory is being written by another call");
  }
  return reinterpret_cast<std::uintptr_t>(r.release());
}

namespace {
Registration* registration_of(std::uint64_t ticket) {
  return reinterpret_cast<Registration*>(static_cast<std::uintptr_t>(ticket));
}
}  // namespace

void release(std::uint64_t ticket) noexcept { release_pair(ticket, 0); }

void release_pair(std::uint64_t first, std::uint64_t second) noexcept {
  if (first == 0) std::swap(first, second);
  if (first == 0) return;
  Registration* a = registration_of(first);
  Registration* b = second != 0 ? registration_of(second) : nullptr;
  registry().remove(a, b);
  delete a;
  delete b;
}

}  // namespace vorl::py
