#pragma once
// The process-wide worker pool (oneTBB).
//
// - Created lazily on the first parallel loop, with one worker per hardware
//   thread, or VORL_NUM_THREADS workers when that variable holds a positive
//   integer (its only setting; any other value is ignored).
// - A loop over [0, len) is cut into stretches: contiguous ranges of at least
//   one item, split in halves while the split budget lasts and further when
//   idle workers steal.  Each stretch is handed, once, to one worker.
// - The calling thread waits for the whole loop.  An exception thrown by a
//   stretch (vorl::Panic, std::bad_alloc, ...) cancels the rest of the loop
//   and is rethrown on the calling thread with its own type.
// - A loop whose whole work is small (under SERIAL_WORK elements, from the
//   caller's estimate per item) runs as one stretch on the calling thread:
//   waking workers would cost more than the loop.
// - Fork safety: oneTBB's threads do not survive fork().  A process forked
//   after the pool exists is marked at the fork; there every loop runs on the
//   calling thread, as a single stretch, and TBB is never touched again.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace vorl::iter::pool {

inline constexpr std::uint64_t SERIAL_WORK = std::uint64_t{1} << 15;

// Number of workers a loop may use: the pool's size, or 1 in a forked child.
// Creates the pool if needed.
std::size_t current_num_threads();

// The calling thread's slot among the threads that run the pool's loops,
// below current_num_threads(); 0 outside a parallel loop.  Two stretches
// that run at the same time never share a slot, so a loop can keep one
// scratch per slot instead of one per stretch.
std::size_t worker_index();

namespace detail {
using StretchFn = void (*)(void* ctx, std::uint64_t begin, std::uint64_t end);
void run_stretches(std::uint64_t len, std::uint64_t work_per_item, StretchFn fn, void* ctx);
// The value of VORL_NUM_THREADS, if it is a positive decimal integer.
std::optional<std::size_t> parse_thread_count(const char* text);
}  // namespace detail

// Calls body(begin, end) once per stretch of [0, len), possibly concurrently;
// returns when all have finished.  Does nothing when len is 0.
// work_per_item: elements one item touches (e.g. the lane length).
template <class Body>
void for_each_stretch(std::uint64_t len, Body&& body, std::uint64_t work_per_item = SERIAL_WORK) {
  using B = std::remove_reference_t<Body>;
  detail::run_stretches(
      len, work_per_item, [](void* ctx, std::uint64_t b, std::uint64_t e) { (*static_cast<B*>(ctx))(b, e); },
      const_cast<void*>(static_cast<const void*>(&body)));
}

}  // namespace vorl::iter::pool
