// Throughput of the one-level discrete-transform operations on one long lane
// against a plain memcpy of the same lane.  Not part of the build:
//   g++ -O3 -std=c++20 -ffp-contract=off -Ivorl/src tools/bench_dwt.cpp \
//       build/cpp/vorl/libvorl_core.a -o /tmp/bench_dwt && /tmp/bench_dwt
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "dwt/kernels/engine.hpp"
#include "dwt/op_tables.hpp"
#include "lib.hpp"

namespace {

// Keeps the fastest of reps runs, because interruptions and cold caches only add time. The cost of
// the std::function call is included, and reps must be positive or the 1e30 start value is
// returned.
double best_seconds(const std::function<void()>& f, int reps) {
  double best = 1e30;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
  }
  return best;
}

// Times each operation against a memcpy of the same n elements, so the printed ratios can be
// compared across element types and lane lengths.
template <class T> void run(const char* type, std::size_t n, int reps) {
  std::vector<T> x(n), y(n);
  for (std::size_t i = 0; i < n; ++i) x[i] = T(static_cast<float>(i % 17) - 8.0f);
  best_seconds([&] { std::memcpy(y.data(), x.data(), n * sizeof(T)); }, reps);  // warm up
  const double copy = best_seconds([&] { std::memcpy(y.data(), x.data(), n * sizeof(T)); }, reps);
  // The factor 2 counts the bytes read as well as the bytes written.
  std::printf("%-5s n=%-9zu memcpy %8.3f GB/s\n", type, n, 2.0 * n * sizeof(T) / copy / 1e9);
  const auto bc = vorl::boundarys::BoundaryCondition::Symmetric;
  for (std::size_t w : {1u, 3u, 32u, 30u}) {
    const std::size_t width = vorl::WAVELET_WIDTHS[w];
    const std::size_t count = vorl::dwt_coeff_len(n, width);
    // Forward fills s and d, which the inverse and the adjoint then read, so the timing order also
    // decides what data they work on.
    std::vector<T> s(count), d(count), back(n);
    const auto& ops = vorl::dwt::DWT_OP_TABLE<T>;
    const auto& per = vorl::dwt::DWT_PER_OP_TABLE<T>;
    const double fwd = best_seconds([&] { ops.forward[w](x, s, d, bc); }, reps);
    const double inv = best_seconds([&] { ops.inverse[w](s, d, back); }, reps);
    const double adj = best_seconds([&] { ops.adjoint_forward[w](s, d, back, bc); }, reps);
    // The periodic halves together hold exactly n elements, with the extra one of an odd lane
    // going to ps.
    std::vector<T> ps((n + 1) / 2), pd(n / 2);
    const double pf = best_seconds([&] { per.forward_per[w](x, ps, pd); }, reps);
    const double pi = best_seconds([&] { per.inverse_per[w](ps, pd, back); }, reps);
    std::printf("  %-12s W=%-2zu time / memcpy: forward %5.2f inverse %5.2f adjoint_forward %5.2f "
                "forward_per %5.2f inverse_per %5.2f\n",
                vorl::WAVELET_NAMES[w].data(), width, fwd / copy, inv / copy, adj / copy, pf / copy,
                pi / copy);
  }
}

// The analysis engine alone on 128-bit and 256-bit registers.
template <class R, int C, std::size_t W> void engines(std::size_t outputs, int reps) {
  using namespace vorl::dwt::engine;
  // C is the number of reals per element. The W extra elements leave room for the last output's
  // taps to read past 2 * outputs.
  std::vector<R> x(C * (2 * outputs + W), R(0.25)), s(C * outputs), d(C * outputs);
  // The taps are value-initialised to zero, since only the time matters here and not the results.
  TapPair<R, W> taps{};
  const double narrow = best_seconds(
      [&] { Engine<Vec128, R, C, W>::analysis(taps, x.data(), s.data(), d.data(), outputs); }, reps);
  const double wide = best_seconds(
      [&] { Engine<Vec256, R, C, W>::analysis(taps, x.data(), s.data(), d.data(), outputs); }, reps);
  // A ratio above 1 means the 256-bit registers were faster.
  std::printf("  analysis engine %s C=%d W=%-2zu 128-bit / 256-bit time: %.2f\n",
              sizeof(R) == 4 ? "float " : "double", C, W, narrow / wide);
}

}  // namespace

int main() {
  // The 256-bit engine needs processor support, so this part is skipped where it is absent.
  if (vorl::dwt::engine::has_vec256()) {
    engines<float, 1, 4>(4096, 2000);
    engines<float, 1, 22>(4096, 2000);
    engines<double, 1, 4>(4096, 2000);
    engines<double, 1, 22>(4096, 2000);
    engines<double, 2, 10>(4096, 2000);
  }
  for (std::size_t n : {std::size_t{1} << 14, std::size_t{1} << 23}) {
    // 2000 repetitions for the lane of 16384 elements and 10 for the one of 8388608, which keeps
    // the total time bounded.
    const int reps = n < 100000 ? 2000 : 10;
    run<float>("f32", n, reps);
    run<double>("f64", n, reps);
    run<vorl::c64>("c64", n, reps);
    run<vorl::c128>("c128", n, reps);
  }
}
