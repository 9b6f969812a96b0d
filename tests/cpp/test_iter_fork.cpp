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

namespace {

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

// A process that has run loops on the pool forks, here while another thread
// is in the middle of pool loops; the child runs loops too and must finish
// with the right answer instead of waiting on worker threads that only exist
// in the parent.
TEST(PoolFork, ChildRunsLoopsAfterParentUsedThePool) {
  ASSERT_TRUE(transpose_copy_works());
  ASSERT_GE(vorl::iter::pool::current_num_threads(), 1u);

  std::atomic<bool> stop{false};
  std::atomic<bool> busy_ok{true};
  std::thread busy([&] {
    while (!stop) busy_ok = busy_ok && transpose_copy_works();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    bool ok = vorl::iter::pool::current_num_threads() == 1;
    for (int k = 0; k < 3; ++k) ok = ok && transpose_copy_works();
    ::_exit(ok ? 0 : 1);
  }

  stop = true;
  busy.join();
  EXPECT_TRUE(busy_ok);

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
