/*
 * Runs whole lane passes over arrays big enough for the pool to split, and checks that lanes are
 * neither missed, repeated nor mixed up. Elements are first filled with the number of the lane
 * they belong to, so a job can tell from the values alone which lane it was handed. The job then
 * adds a mark, and a comparison of the full array afterwards shows which elements were reached.
 * Jobs may run on several threads at once, so they count problems in atomics and the test asserts
 * on those once the pass has returned. The remaining tests cover exceptions thrown by jobs, the
 * ranges the pool hands out and the parsing of the thread count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <new>
#include <string>
#include <utility>
#include <vector>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "element_types.hpp"
#include "iter/iter.hpp"
#include "iter_test_util.hpp"
#include "panic.hpp"

using vorl::NdView;
using vorl::iter::StridedSlice;
using vorl::iter::chunk_strided_slice::ChunkStridedSlice;
using namespace iter_test;

namespace {

// Being 2^20, it exceeds the lane numbers and the 777777 filler used below. Even a lane marked
// twice stays under 2^24, so float32 would show the second mark instead of rounding it away.
constexpr double MARK = 1 << 20;  // added once per visit; exact in float32

// Counts live scratch sets so a test can check that every stretch freed its own.
struct Scratch {
  // Starts below zero so that lane 0 passes the strictly increasing test in the first visit.
  std::int64_t last = -1;  // highest lane number seen by the stretch
  std::atomic<int>* live = nullptr;
  explicit Scratch(std::atomic<int>* l) : live(l) { ++*live; }
  // The counter pointer moves along with the set and the source keeps null, so the pair of objects
  // is counted once and the moved-from one decrements nothing when destroyed.
  Scratch(Scratch&& o) noexcept : last(o.last), live(std::exchange(o.live, nullptr)) {}
  ~Scratch() {
    if (live) --*live;
  }
};

// Lane numbers are stored in the real part, so one reader serves real and complex element types.
template <class T> std::int64_t lane_of(const T& v) { return static_cast<std::int64_t>(std::real(v)); }

// Memory orders exercised for each rank.
std::vector<Layout> layouts(std::size_t rank) {
  std::vector<Layout> out = {c_order(), f_order(rank)};
  Layout rotated{"rotated", {}, 0, 1};
  // For rank 3 this gives the order 1, 2, 0. The mask in the last layout sets one bit for each
  // axis, which is 7 at that rank.
  for (std::size_t a = 0; a < rank; ++a) rotated.order.push_back((a + 1) % rank);
  out.push_back(rotated);
  out.push_back({"reversed, sliced", {}, (1u << rank) - 1, 2});
  return out;
}

// Large enough (over pool::SERIAL_WORK elements, also once shrunk) for the
// pool to cut the loops into several stretches.
const std::vector<Shape> SHAPES = {{40000}, {181, 190}, {33, 31, 35}, {15, 16, 14, 14}};

// Extents of 1 stay as they are, so shrinking never produces an empty block, which the lane code
// refuses.
Shape shrink(Shape s) {
  for (auto& e : s)
    if (e > 1) --e;
  return s;
}

// The block needs at least as many extents as the index has coordinates, since the index sets the
// loop length.
bool inside(const Index& idx, const Shape& block) {
  for (std::size_t a = 0; a < idx.size(); ++a)
    if (idx[a] >= block[a]) return false;
  return true;
}

template <class T> class LanePasses : public ::testing::Test {};
using vorl::testing::ElementTypes;
TYPED_TEST_SUITE(LanePasses, ElementTypes);

// Every lane of the block is visited once: chunks cover lanes [0, F) in
// aligned groups of N, single lanes [F, L); each stretch sees increasing lane
// numbers and frees its scratch.
TYPED_TEST(LanePasses, InPlacePassVisitsEveryLaneOnce) {
  using T = TypeParam;
  constexpr std::int64_t N = vorl::iter::chunk_width_v<T>;
  int most_stretches = 0;  // in one chunk loop
  for (const auto& shape : SHAPES) {
    for (const auto& layout : layouts(shape.size())) {
      for (const Shape& block : {shape, shrink(shape)}) {
        for (std::size_t axis = 0; axis < shape.size(); ++axis) {
          auto arr = make_array<T>(shape, layout);
          // This filler is larger than any lane number here, so a pass that strays outside the
          // block changes it visibly or reports a wrong lane.
          const T outside = value_of<T>(777777);
          for_each_index(shape, [&](const Index& i) {
            arr.at(i) = inside(i, block) ? value_of<T>(lane_number(i, block, axis)) : outside;
          });
          std::uint64_t lanes = 1;
          for (std::size_t a = 0; a < block.size(); ++a)
            if (a != axis) lanes *= block[a];
          // The largest multiple of N that fits. With 190 lanes and a width of 8 it would be 184,
          // leaving lanes 184 to 189 to the single-lane job.
          const auto full = static_cast<std::int64_t>(lanes - lanes % N);

          std::atomic<int> live{0}, bad{0}, stretches{0};
          auto visit = [&](Scratch& s, const StridedSlice<T>& lane, std::int64_t want) {
            // Requiring numbers above the last one seen catches a repeated or out-of-order lane
            // within a stretch. Repeats across stretches show up in the values instead.
            if (lane_of(lane[0]) != want || want <= s.last) ++bad;
            s.last = want;
            for (std::uint64_t j = 0; j < lane.len; ++j) {
              // The value is checked before the mark is added, so an element reached a second time
              // reads as its lane number plus MARK and counts as bad.
              if (lane_of(lane[j]) != want) ++bad;
              lane[j] += static_cast<vorl::component_t<T>>(MARK);
            }
          };
          // The pass takes a scratch factory and a job for chunks, then another such pair for
          // single lanes. Just the first factory counts stretches, so the figure describes the
          // chunk loop alone.
          vorl::iter::parallel::lane_pass<Scratch, Scratch>(
              arr.view, block, axis,
              [&] {
                ++stretches;
                return Scratch(&live);
              },
              [&](Scratch& s, const ChunkStridedSlice<T>& chunk) {
                const std::int64_t first = lane_of(chunk.at(0, 0));
                // A chunk must begin on a multiple of N and end within [0, full). The visits that
                // follow then check that its lanes are numbered consecutively from there.
                if (first % N != 0 || first + N > full) ++bad;
                for (std::int64_t k = 0; k < N; ++k) visit(s, chunk.lane(k), first + k);
              },
              [&] { return Scratch(&live); },
              [&](Scratch& s, const StridedSlice<T>& lane) {
                // A single lane numbered below full should have been handled as part of a chunk.
                if (lane_of(lane[0]) < full) ++bad;
                visit(s, lane, lane_of(lane[0]));
              });
          EXPECT_EQ(bad.load(), 0);
          // Zero here means that the scratch sets were destroyed before the pass returned,
          // including those moved on the way.
          EXPECT_EQ(live.load(), 0);
          most_stretches = std::max(most_stretches, stretches.load());
          EXPECT_EQ(first_mismatch(shape,
                                   [&](const Index& i) {
                                     return arr.at(i) ==
                                            (inside(i, block) ? value_of<T>(lane_number(i, block, axis)) +
                                                                    static_cast<vorl::component_t<T>>(MARK)
                                                              : outside);
                                   }),
                    "")
              << layout.name << " rank " << shape.size() << " axis " << axis;
        }
      }
    }
  }
  // With one thread there is no reason to split, so the demand for several stretches applies to
  // larger pools.
  if (vorl::iter::pool::current_num_threads() > 1) {
    EXPECT_GT(most_stretches, 1);
  }
}

// A first pass pairs input lane k with output lane k; output lanes may be
// longer than input lanes.  The input is only read.
TYPED_TEST(LanePasses, PairPassPairsSameNumberedLanes) {
  using T = TypeParam;
  using R = vorl::component_t<T>;
  for (const auto& shape : SHAPES) {
    for (const auto& layout : layouts(shape.size())) {
      for (std::size_t axis = 0; axis < shape.size(); ++axis) {
        auto in = make_array<T>(shape, layout);
        for_each_index(shape, [&](const Index& i) { in.at(i) = value_of<T>(lane_number(i, shape, axis)); });
        const auto before = in.storage;
        Shape out_shape = shape;
        // Lengthening only the pass axis keeps the other extents equal, so a lane has the same
        // number in both arrays.
        out_shape[axis] += 3;
        // The output takes the last layout whatever the input uses, so most combinations pair
        // lanes of unlike strides.
        auto out = make_array<T>(out_shape, layouts(shape.size()).back());
        std::atomic<int> bad{0}, live{0};
        auto copy = [&](const auto& x, const auto& y) {
          if (y.len != x.len + 3) ++bad;
          // The three extra positions repeat x[0] with a double mark. Output lane 5 thus holds 5 +
          // 2^20 over the input's length and 5 + 2^21 in its tail, which tells a copied element
          // from a filled one.
          for (std::uint64_t j = 0; j < y.len; ++j)
            y[j] = (j < x.len ? x[j] : x[0]) + static_cast<R>(j < x.len ? MARK : 2 * MARK);
        };
        vorl::iter::parallel::lane_pair_pass<Scratch, Scratch>(
            in.view, shape, out.view, out_shape, axis, [&] { return Scratch(&live); },
            [&](Scratch&, const auto& x, const auto& y) {
              for (std::size_t k = 0; k < x.width; ++k) copy(x.lane(k), y.lane(k));
            },
            [&] { return Scratch(&live); }, [&](Scratch&, const auto& x, const auto& y) { copy(x, y); });
        EXPECT_EQ(bad.load(), 0);
        // Comparing the whole storage also catches writes to input elements that belong to no
        // lane.
        EXPECT_EQ(in.storage, before);
        EXPECT_EQ(first_mismatch(out_shape,
                                 [&](const Index& i) {
                                   const R add = i[axis] < shape[axis] ? MARK : 2 * MARK;
                                   return out.at(i) == value_of<T>(lane_number(i, out_shape, axis)) + add;
                                 }),
                  "")
            << layout.name << " rank " << shape.size() << " axis " << axis;
      }
    }
  }
}

// Gathers every input lane into scratch and scatters it into the output, in
// chunks and single lanes, as the discrete jobs do.
template <class T, class I> void gather_scatter(const NdView<I>& in, const NdView<T>& out, std::size_t axis) {
  using namespace vorl::iter;
  const std::size_t n = in.shape[axis];
  // The signal buffers are as long as an input lane, so a lane fits whole. The coefficient buffers
  // get length 0 because these jobs never use them.
  parallel::lane_pair_pass<DiscreteChunkScratch<T>, DiscreteLaneScratch<T>>(
      in, in.shape, out, out.shape, axis, [&] { return init_dwt_chunk_scratch<T>(n, 0); },
      [](DiscreteChunkScratch<T>& s, const auto& x, const auto& y) {
        x.copy_into(s.source());
        y.copy_from(s.source());
      },
      [&] { return init_dwt_lane_scratch<T>(n, 0); },
      [](DiscreteLaneScratch<T>& s, const auto& x, const auto& y) {
        x.copy_into(s.source().span());
        y.copy_from(s.source().span());
      });
}

TYPED_TEST(LanePasses, ReversedAndBroadcastInputsReadLikeAContiguousCopy) {
  using T = TypeParam;
  const Shape shape = {40, 37, 30};
  std::vector<T> base(40 * 30);
  for (std::size_t k = 0; k < base.size(); ++k) base[k] = value_of<T>(k);
  struct C { std::string name; NdView<const T> view; };
  // In the first view index (0, j, 0) reads base[1199] and (39, j, 29) reads 1199 - 1170 - 29 = 0,
  // so the reversed axes stay within the 1200 elements. The second reaches at most 36 * 30 + 29 =
  // 1109.
  const std::vector<C> inputs = {
      // Axis 1 broadcast (stride 0), axes 0 and 2 reversed.
      {"broadcast, reversed", {base.data() + base.size() - 1, shape, {-30, 0, -1}}},
      // Every lane along axis 0 is one repeated element.
      {"broadcast lanes", {base.data(), shape, {0, 30, 1}}},
  };
  for (const auto& c : inputs) {
    auto copy = make_array<T>(shape, c_order());
    // The reference copy is built element by element from the strides, without the lane code, so
    // it can expose an error shared by both passes below.
    for_each_index(shape, [&](const Index& i) {
      std::int64_t off = 0;
      for (std::size_t a = 0; a < 3; ++a) off += static_cast<std::int64_t>(i[a]) * c.view.strides[a];
      copy.at(i) = c.view.data[off];
    });
    for (std::size_t axis = 0; axis < 3; ++axis) {
      auto from_view = make_array<T>(shape, c_order());
      auto from_copy = make_array<T>(shape, f_order(3));
      gather_scatter(c.view, from_view.view, axis);
      gather_scatter(copy.view.as_const(), from_copy.view, axis);
      EXPECT_EQ(first_mismatch(shape, [&](const Index& i) { return from_view.at(i) == from_copy.at(i); }), "")
          << c.name << " axis " << axis;
      EXPECT_EQ(first_mismatch(shape, [&](const Index& i) { return from_view.at(i) == copy.at(i); }), "")
          << c.name << " axis " << axis;
    }
  }
}

TEST(LanePasses, JobExceptionsReachTheCaller) {
  std::vector<double> buf(1024 * 64);
  // Lanes along axis 0 start at offsets 0 to 63, so an offset from the buffer start is also the
  // lane number. The 64 lanes divide evenly into chunks of 4 doubles.
  NdView<double> v{buf.data(), {1024, 64}, {64, 1}};
  std::atomic<int> live{0};
  auto init = [&] { return Scratch(&live); };
  auto pass = [&](auto&& fail_at) {
    vorl::iter::parallel::lane_pass<Scratch, Scratch>(
        v, v.shape, 0, init,
        [&](Scratch&, const ChunkStridedSlice<double>& c) { fail_at(c.offsets[0]); }, init,
        [&](Scratch&, const StridedSlice<double>& l) { fail_at(l.ptr - buf.data()); });
  };
  try {
    pass([](std::int64_t off) {
      // Chunk jobs see just the offset of their first lane, so a number that fails has to be a
      // chunk start: 40 and, further down, 8 are multiples of 4.
      if (off == 40) vorl::panic("lane 40 is broken");
    });
    ADD_FAILURE() << "no exception";
  } catch (const vorl::Panic& p) {
    EXPECT_EQ(p.message(), "lane 40 is broken");
  }
  // An exception type the library doesn't define must arrive unchanged, just as a panic keeps its
  // message.
  EXPECT_THROW(pass([](std::int64_t off) {
                 if (off == 8) throw std::bad_alloc();
               }),
               std::bad_alloc);
  EXPECT_EQ(live.load(), 0);
  // The pool keeps working after a failed loop.
  std::atomic<int> chunks{0};
  pass([&](std::int64_t) { ++chunks; });
  // The 64 lanes make 16 chunks of 4 with no single lanes left over, so each call to the callback
  // is one chunk.
  EXPECT_EQ(chunks.load(), 16);
}

TEST(Pool, StretchesCoverTheRangeOnce) {
  EXPECT_GE(vorl::iter::pool::current_num_threads(), 1u);
  for (std::uint64_t len : {0, 1, 2, 3, 1000}) {
    std::mutex m;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> seen;
    vorl::iter::pool::for_each_stretch(len, [&](std::uint64_t b, std::uint64_t e) {
      // The callback may run on several threads at once, and the vector needs the lock.
      std::lock_guard<std::mutex> g(m);
      seen.push_back({b, e});
    });
    if (len > 1 && vorl::iter::pool::current_num_threads() > 1) {
      EXPECT_GT(seen.size(), 1u);
    }
    // Stretches finish in no fixed order. Once sorted, each must be non-empty and begin where the
    // previous one ended. For length 0 this rules out any call, since a non-empty stretch would
    // move the end past 0.
    std::sort(seen.begin(), seen.end());
    std::uint64_t at = 0;
    for (auto [b, e] : seen) {
      EXPECT_EQ(b, at);
      EXPECT_LT(b, e);
      at = e;
    }
    EXPECT_EQ(at, len);
  }
}

TEST(Pool, ThreadCountSetting) {
  using vorl::iter::pool::detail::parse_thread_count;
  struct C { const char* text; std::optional<std::size_t> want; };
  // Just a plain positive decimal number is accepted. A sign, a leading space, trailing letters,
  // zero, or a value too large for 64 bits gives no setting instead of an error or a partly parsed
  // number.
  const std::vector<C> cases = {
      {nullptr, {}}, {"", {}}, {"4", 4}, {"1", 1}, {"0", {}}, {"-2", {}},
      {"3x", {}},    {" 3", {}}, {"99999999999999999999", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_thread_count(c.text), c.want) << (c.text ? c.text : "null");
}

}  // namespace
