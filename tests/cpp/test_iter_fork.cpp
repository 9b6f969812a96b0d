#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "iter/copy_over.hpp"
#include "iter/pool.hpp"

// Whether this build runs under AddressSanitizer: GCC defines the macro,
// Clang answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define VORL_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORL_TEST_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

#if defined(VORL_TEST_ADDRESS_SANITIZER)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// Transposes a 512 x 300 array with copy_over; true when the result is right.
bool transpose_copy_works() {
  const std::uint64_t r = 512, c = 300;
  std::vector<double> src(r * c), dst(r * c, -1.0);
  for (std::size_t k = 0; k < src.size(); ++k) src[k] = static_cast<double>(k);
  vorl::NdView<const double> s{src.data(), {r, c}, {static_cast<std::int64_t>(c), 1}};
  vorl::NdView<double> d{dst.data(), {r, c}, {1, static_cast<std::int64_t>(r)}};
  vorl::iter::parallel::copy_over(s, d, {r, c});
  for (std::uint64_t i = 0; i < r; ++i)
    for (std::uint64_t j = 0; j < c; ++j)
      if (dst[i + j * r] != src[i * c + j]) return false;
  return true;
}

// Another thread inside pool loops from inside() on until finish(): a fork in
// between meets the pool's threads in the middle of a loop.
//
// In the regular build that thread runs transposes back to back, so the fork
// lands wherever the pool's threads happen to be: in a copy, in oneTBB's
// scheduler, in malloc.  Under AddressSanitizer it must not land in an
// allocation: GCC's runtime does not take its allocator's locks around fork,
// so a lock that another thread held at that moment stays held in the child,
// whose first allocation then waits for it forever.  There the thread runs
// one loop with an item per thread of the pool instead, and each item, once
// started, spins on a flag until finish(); inside() returns when all have
// started.  A thread spinning in an item takes no other, so by then every
// thread of the pool, the one that called the loop included, is in an item,
// none is in the allocator or in oneTBB's scheduler, and the test has no
// other threads.  The fork still meets a loop in progress.
class LoopsOnAnotherThread {
 public:
  LoopsOnAnotherThread() : items_(vorl::iter::pool::current_num_threads()) {
    if constexpr (ADDRESS_SANITIZER) {
      thread_ = std::thread([this] {
        vorl::iter::pool::for_each_stretch(items_, [this](std::uint64_t begin, std::uint64_t end) {
          started_ += end - begin;
          while (!stop_) std::this_thread::yield();
        });
      });
    } else {
      thread_ = std::thread([this] {
        while (!stop_) ok_ = ok_ && transpose_copy_works();
      });
    }
  }
  LoopsOnAnotherThread(const LoopsOnAnotherThread&) = delete;
  LoopsOnAnotherThread& operator=(const LoopsOnAnotherThread&) = delete;
  ~LoopsOnAnotherThread() {
    if (thread_.joinable()) finish();
  }

  // Waits until the thread is inside its loops; false if the pool's threads
  // never all took an item.
  bool inside() {
    if constexpr (ADDRESS_SANITIZER) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (started_ < items_) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Ends the loops; true when every one gave the right answer.
  bool finish() {
    stop_ = true;
    thread_.join();
    return ok_;
  }

 private:
  const std::uint64_t items_;
  std::atomic<std::uint64_t> started_{0};
  std::atomic<bool> stop_{false};
  std::atomic<bool> ok_{true};
  std::thread thread_;
};

// A process that has run loops on the pool forks, here while another thread
// is in the middle of pool loops; the child runs loops too and must finish
// with the right answer instead of waiting on worker threads that only exist
// in the parent.
TEST(PoolFork, ChildRunsLoopsAfterParentUsedThePool) {
  ASSERT_TRUE(transpose_copy_works());
  ASSERT_GE(vorl::iter::pool::current_num_threads(), 1u);

  LoopsOnAnotherThread busy;
  ASSERT_TRUE(busy.inside()) << "the pool's threads never all took an item";
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    bool ok = vorl::iter::pool::current_num_threads() == 1;
    for (int k = 0; k < 3; ++k) ok = ok && transpose_copy_works();
    ::_exit(ok ? 0 : 1);
  }
  EXPECT_TRUE(busy.finish());

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  pid_t done = 0;
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    FAIL() << "the forked child hung";
  }
  ASSERT_EQ(done, child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The parent's pool still works.
  EXPECT_TRUE(transpose_copy_works());
}

}  // namespace
