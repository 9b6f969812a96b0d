#include "iter/pool.hpp"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace vorl::iter::pool {
namespace {

struct Pool {
  std::size_t threads;
  std::unique_ptr<tbb::global_control> limit;
  std::unique_ptr<tbb::task_arena> arena;
};

// Set in every child forked after the pool exists, whose copy of the pool
// has no threads behind it.  A flag set at fork rather than a comparison of
// process ids: every call asks, and getpid is a system call.
std::atomic<bool> forked_after_pool{false};

// Never destroyed: tearing down TBB state from a forked child (or during
// static destruction) could wait for threads that do not exist.
Pool* the_pool() {
  static Pool* pool = [] {
    auto* p = new Pool{};
    ::pthread_atfork(nullptr, nullptr, [] { forked_after_pool.store(true, std::memory_order_relaxed); });
    const auto hw = static_cast<std::size_t>(tbb::info::default_concurrency());
    p->threads = detail::parse_thread_count(std::getenv("VORL_NUM_THREADS")).value_or(hw);
    if (p->threads > hw) {
      // TBB caps its workers at the hardware count unless told otherwise.
      p->limit = std::make_unique<tbb::global_control>(
          tbb::global_control::max_allowed_parallelism, p->threads);
    }
    p->arena = std::make_unique<tbb::task_arena>(static_cast<int>(p->threads), 1);
    p->arena->initialize();
    return p;
  }();
  return pool;
}

bool forked_child(const Pool&) { return forked_after_pool.load(std::memory_order_relaxed); }

}  // namespace

std::size_t current_num_threads() {
  Pool* p = the_pool();
  return forked_child(*p) ? 1 : p->threads;
}

std::size_t worker_index() {
  if (forked_child(*the_pool())) return 0;  // loops run on the calling thread there
  const int index = tbb::this_task_arena::current_thread_index();
  if (index < 0) return 0;
  return std::min(static_cast<std::size_t>(index), current_num_threads() - 1);
}

namespace detail {

std::optional<std::size_t> parse_thread_count(const char* text) {
  if (text == nullptr || *text == '\0') return std::nullopt;
  std::size_t n = 0;
  for (const char* c = text; *c; ++c) {
    if (*c < '0' || *c > '9') return std::nullopt;
    const auto digit = static_cast<std::size_t>(*c - '0');
    if (n > (static_cast<std::size_t>(INT32_MAX) - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  if (n == 0) return std::nullopt;
  return n;
}

void run_stretches(std::uint64_t len, std::uint64_t work_per_item, StretchFn fn, void* ctx) {
  if (len == 0) return;
  const bool small = len < SERIAL_WORK / std::max<std::uint64_t>(work_per_item, 1);
  Pool* p = the_pool();
  if (len == 1 || small || p->threads == 1 || forked_child(*p)) {
    fn(ctx, 0, len);
    return;
  }
  p->arena->execute([&] {
    tbb::parallel_for(
        tbb::blocked_range<std::uint64_t>(0, len, 1),
        [&](const tbb::blocked_range<std::uint64_t>& r) { fn(ctx, r.begin(), r.end()); },
        tbb::auto_partitioner());
  });
}

}  // namespace detail
}  // namespace vorl::iter::pool
