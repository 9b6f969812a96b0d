#include "borrow.hpp"

#include <mutex>
#include <vector>

#include "panic.hpp"

namespace vorl::py {
namespace {
struct Registration {
  Footprint elements;
  Access access;
  std::uint64_t ticket;
};

std::mutex registry_mutex;
std::vector<Registration>& registrations() {
  static std::vector<Registration> list;  // never destroyed before the interpreter
  return list;
}
std::uint64_t next_ticket = 1;

bool conflicts_locked(const Footprint& elements, Access access) {
  for (const auto& r : registrations())
    if ((access == Access::Exclusive || r.access == Access::Exclusive) && share_elements(r.elements, elements))
      return true;
  return false;
}
}  // namespace

bool conflicts(const Footprint& elements, Access access) {
  std::lock_guard lock(registry_mutex);
  return conflicts_locked(elements, access);
}

std::uint64_t borrow(const Footprint& elements, Access access) {
  std::lock_guard lock(registry_mutex);
  if (conflicts_locked(elements, access)) {
    if (access == Access::Exclusive)
      panic("cannot write to the output array: its memory is already in use by this or another call");
    panic("cannot read the input array: its memory is being written by another call");
  }
  const std::uint64_t ticket = next_ticket++;
  registrations().push_back({elements, access, ticket});
  return ticket;
}

void release(std::uint64_t ticket) noexcept {
  std::lock_guard lock(registry_mutex);
  auto& list = registrations();
  for (std::size_t k = 0; k < list.size(); ++k)
    if (list[k].ticket == ticket) {
      list[k] = list.back();
      list.pop_back();
      return;
    }
}

}  // namespace vorl::py
