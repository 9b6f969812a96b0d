#include "borrow.hpp"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>

#include "panic.hpp"

namespace vorl::py {
namespace {

// Every thread that runs calls registers and releases a call's arrays, so
// the registry is cut into shards by address, each with its own lock, and
// what a thread does under a lock is short and allocation-free: a scan of
// the byte ranges registered there, which lie side by side in one array (a
// walk from node to node would miss the cache at every step, on lines that
// other threads keep writing), the exact comparison only for ranges that
// meet, and one slot taken or given back.  Registrations are made before
// and freed after; the arrays grow outside the lock.
//
// Memory is cut into granules, each granule belongs to one shard, and an
// array is registered in the shard of every granule it touches (in all of
// them once it touches that many granules).  Two arrays that share a byte
// share that byte's granule, so they always meet in its shard.  A call
// locks the shards it needs in increasing order, so calls never wait for
// each other in a cycle.
constexpr std::size_t SHARDS = 16;
constexpr unsigned GRANULE_BITS = 16;
using ShardMask = std::uint32_t;
constexpr ShardMask ALL_SHARDS = (ShardMask{1} << SHARDS) - 1;

std::size_t shard_of_granule(std::uintptr_t granule) {
  // Neighbouring granules land in shards far apart.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(granule) * 0x9E3779B97F4A7C15ull) >> 60);
}

ShardMask shards_of(const MemoryRange& range) {
  if (range.lo == range.hi) return ShardMask{1};  // touches nothing: any one shard keeps it
  const std::uintptr_t first = range.lo >> GRANULE_BITS, last = (range.hi - 1) >> GRANULE_BITS;
  if (last - first >= 2 * SHARDS) return ALL_SHARDS;
  ShardMask mask = 0;
  for (std::uintptr_t g = first; g <= last; ++g) mask |= ShardMask{1} << shard_of_granule(g);
  return mask;
}

struct Registration {
  Footprint elements;
  MemoryRange range;
  Access access;
  ShardMask shards = 0;
  std::array<std::uint32_t, SHARDS> slot{};  // its index in each shard's arrays, under that shard's lock
};

// Held for short scans by many threads, so a waiter spins briefly before it
// sleeps: a sleeping waiter costs both threads a system call, many times the
// work under the lock.
class ShardMutex {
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

class alignas(64) Shard {
 public:
  ShardMutex mutex;

  // Under the lock.
  bool full() const { return size_ == capacity_; }
  bool conflicts(const Footprint& elements, const MemoryRange& range, Access access) const {
    for (std::size_t k = 0; k < size_; ++k) {
      const MemoryRange& other = ranges_[k];
      if (other.hi <= range.lo || range.hi <= other.lo || other.lo == other.hi) continue;
      const Registration* r = owners_[k];
      if ((access == Access::Exclusive || r->access == Access::Exclusive) && share_elements(r->elements, elements))
        return true;
    }
    return false;
  }
  void insert(Registration* r, std::size_t index) {
    r->slot[index] = static_cast<std::uint32_t>(size_);
    ranges_[size_] = r->range;
    owners_[size_++] = r;
  }
  void erase(Registration* r, std::size_t index) noexcept {
    const std::size_t at = r->slot[index], last = --size_;
    ranges_[at] = ranges_[last];
    owners_[at] = owners_[last];
    owners_[at]->slot[index] = static_cast<std::uint32_t>(at);
  }
  std::size_t capacity() const { return capacity_; }

  // Doubles arrays found full at `seen` slots, unless another thread did.
  void grow(std::size_t seen) {
    const std::size_t want = std::max<std::size_t>(16, 2 * seen);
    auto ranges = std::make_unique<MemoryRange[]>(want);
    auto owners = std::make_unique<Registration*[]>(want);
    {
      std::lock_guard lock(mutex);
      if (capacity_ != seen) return;
      std::copy_n(ranges_.get(), size_, ranges.get());
      std::copy_n(owners_.get(), size_, owners.get());
      ranges_.swap(ranges);
      owners_.swap(owners);
      capacity_ = want;
    }
    // The old arrays are freed here, outside the lock.
  }

 private:
  std::unique_ptr<MemoryRange[]> ranges_;
  std::unique_ptr<Registration*[]> owners_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

// The shards of a mask, locked in increasing order for as long as it lives.
class ShardLocks {
 public:
  ShardLocks(std::array<Shard, SHARDS>& shards, ShardMask mask) : shards_(shards), mask_(mask) {
    for (ShardMask m = mask_; m != 0; m &= m - 1) shards_[std::countr_zero(m)].mutex.lock();
  }
  ~ShardLocks() {
    for (ShardMask m = mask_; m != 0; m &= m - 1) shards_[std::countr_zero(m)].mutex.unlock();
  }
  ShardLocks(const ShardLocks&) = delete;
  ShardLocks& operator=(const ShardLocks&) = delete;

 private:
  std::array<Shard, SHARDS>& shards_;
  ShardMask mask_;
};

template <class F> void for_each_shard(ShardMask mask, F&& f) {
  for (ShardMask m = mask; m != 0; m &= m - 1) f(static_cast<std::size_t>(std::countr_zero(m)));
}

class Registry {
 public:
  // Registers `r`, or returns false (leaving it unregistered) on a conflict.
  bool add(Registration* r) {
    r->shards = shards_of(r->range);
    while (true) {
      std::size_t full_shard = SHARDS, seen = 0;
      {
        ShardLocks locks(shards_, r->shards);
        bool conflict = false;
        for_each_shard(r->shards, [&](std::size_t s) {
          conflict = conflict || shards_[s].conflicts(r->elements, r->range, r->access);
          if (shards_[s].full() && full_shard == SHARDS) {
            full_shard = s;
            seen = shards_[s].capacity();
          }
        });
        if (conflict) return false;
        if (full_shard == SHARDS) {
          for_each_shard(r->shards, [&](std::size_t s) { shards_[s].insert(r, s); });
          return true;
        }
      }
      shards_[full_shard].grow(seen);
    }
  }

  void remove(Registration* first, Registration* second = nullptr) noexcept {
    ShardLocks locks(shards_, first->shards | (second != nullptr ? second->shards : 0));
    for (Registration* r : {first, second})
      if (r != nullptr) for_each_shard(r->shards, [&](std::size_t s) { shards_[s].erase(r, s); });
  }

 private:
  std::array<Shard, SHARDS> shards_;
};

Registry& registry() {
  static auto* r = new Registry;  // never destroyed before the interpreter
  return *r;
}

Registration* registration_of(std::uint64_t ticket) {
  return reinterpret_cast<Registration*>(static_cast<std::uintptr_t>(ticket));
}

}  // namespace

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

void release(std::uint64_t ticket) noexcept { release_pair(ticket, 0); }

const Footprint& registered_elements(std::uint64_t ticket) noexcept {
  return registration_of(ticket)->elements;
}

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
