#include "borrow.hpp"

#include <memory>
#include <mutex>

#include "panic.hpp"

namespace vorl::py {
namespace {

// Every call takes the lock a few times, from as many threads as run calls,
// so under it a registration is only compared, linked or unlinked: its node
// is made before and freed after, and the comparison allocates nothing.
struct Registration {
  Footprint elements;
  MemoryRange range;  // of the elements, so that most pairs are told apart at once
  Access access;
  Registration* prev = nullptr;
  Registration* next = nullptr;
};

bool disjoint(const MemoryRange& a, const MemoryRange& b) {
  return a.lo == a.hi || b.lo == b.hi || a.hi <= b.lo || b.hi <= a.lo;
}

std::mutex registry_mutex;
Registration* first_registration = nullptr;  // guarded by registry_mutex

bool conflicts_locked(const Footprint& elements, const MemoryRange& range, Access access) {
  for (const Registration* r = first_registration; r != nullptr; r = r->next)
    if ((access == Access::Exclusive || r->access == Access::Exclusive) && !disjoint(r->range, range) &&
        share_elements(r->elements, elements))
      return true;
  return false;
}

}  // namespace

bool conflicts(const Footprint& elements, Access access) {
  const MemoryRange range = elements.range();
  std::lock_guard lock(registry_mutex);
  return conflicts_locked(elements, range, access);
}

std::uint64_t borrow(Footprint elements, Access access) {
  const MemoryRange range = elements.range();
  auto node = std::make_unique<Registration>(Registration{std::move(elements), range, access});
  bool refused = false;
  {
    std::lock_guard lock(registry_mutex);
    refused = conflicts_locked(node->elements, node->range, access);
    if (!refused) {
      node->next = first_registration;
      if (first_registration != nullptr) first_registration->prev = node.get();
      first_registration = node.get();
    }
  }
  if (refused) {
    if (access == Access::Exclusive)
      panic("cannot write to the output array: its memory is already in use by this or another call");
    panic("cannot read the input array: its memory is being written by another call");
  }
  return reinterpret_cast<std::uintptr_t>(node.release());
}

void release(std::uint64_t ticket) noexcept {
  auto* node = reinterpret_cast<Registration*>(static_cast<std::uintptr_t>(ticket));
  {
    std::lock_guard lock(registry_mutex);
    (node->prev != nullptr ? node->prev->next : first_registration) = node->next;
    if (node->next != nullptr) node->next->prev = node->prev;
  }
  delete node;
}

}  // namespace vorl::py
