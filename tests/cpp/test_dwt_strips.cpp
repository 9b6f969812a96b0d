// The strip forms of the discrete operations against their lane forms: every
// lane of a strip must come out with the lane form's bits, whatever the
// strip's width (vector batches, single vectors and leftover values), its
// row step, the lane length (edges that overlap or wrap several times) and
// the boundary condition.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "dwt/kernels.hpp"
#include "dwt/kernels/checks.hpp"
#include "dwt/op_tables.hpp"
#include "dwt_test_support.hpp"
#include "panic.hpp"

namespace {

using namespace dwt_test;
namespace dwt = vorl::dwt;

// `lanes` lanes of `len` positions, rows `step` elements apart, the room
// between rows filled with values no operation may read or write.
template <class T> struct StripData {
  // Row i of lane k sits at i * step + k. `step` must stay declared before `data`, whose size is
  // computed from it.
  std::size_t len, lanes, step;
  std::vector<T> data;

  // Three filler elements follow each row: 5 lanes give a step of 8. The minimum size of 1 keeps
  // the vector non-empty when `len_` is 0, as for an unused second output.
  StripData(std::size_t len_, std::size_t lanes_, std::uint64_t seed)
      : len(len_), lanes(lanes_), step(lanes_ + 3), data(random_lane<T>(std::max<std::size_t>(1, len_ * step), seed)) {}

  dwt::Strip<T> strip() { return {data.data(), len, static_cast<std::ptrdiff_t>(step), lanes}; }
  dwt::Strip<const T> cstrip() const { return {data.data(), len, static_cast<std::ptrdiff_t>(step), lanes}; }
  // Gathers lane k into a contiguous copy, the form in which the lane operations take their input.
  std::vector<T> lane(std::size_t k) const {
    std::vector<T> v(len);
    for (std::size_t i = 0; i < len; ++i) v[i] = data[i * step + k];
    return v;
  }
};

// All widths are odd, so none divides evenly into vectors with an even number of elements.
constexpr std::size_t LANES[] = {1, 5, 19, 37};

// op_strip(in..., out...) and op_lane on every lane, compared bit for bit;
// the room between rows must be left as it was.
template <class T, class Lane, class StripOp>
void expect_lanes_match(std::size_t n_in, std::size_t n_out, std::size_t n_out2, const Lane& lane_op,
                        const StripOp& strip_op, const std::string& what) {
  for (const std::size_t lanes : LANES) {
    const StripData<T> in(n_in, lanes, 11 + lanes), in2(n_in, lanes, 13 + lanes);
    // Strip outputs start as random values and the lane outputs below as zeros, so an element that
    // an operation skips, or adds to instead of overwriting, shows up as a mismatch.
    StripData<T> out(n_out, lanes, 17 + lanes), out2(n_out2, lanes, 19 + lanes);
    const auto untouched = out.data;
    strip_op(in, in2, out, out2);
    // A failed ASSERT returns from this helper only; the calling test goes on with its next case.
    for (std::size_t k = 0; k < lanes; ++k) {
      std::vector<T> a(n_out), b(n_out2);
      lane_op(in.lane(k), in2.lane(k), a, b);
      ASSERT_TRUE(same_bits(out.lane(k), a) && same_bits(out2.lane(k), b))
          << what << " lanes " << lanes << " lane " << k;
    }
    // Columns `lanes` to `step - 1` are the filler. memcmp compares representations, so even a NaN
    // there must keep its bits.
    for (std::size_t i = 0; i < n_out; ++i)
      for (std::size_t k = lanes; k < out.step; ++k)
        ASSERT_TRUE(std::memcmp(&out.data[i * out.step + k], &untouched[i * out.step + k], sizeof(T)) == 0) << what;
  }
}

template <class T> class DwtStrips : public ::testing::Test {};
TYPED_TEST_SUITE(DwtStrips, ElementTypes);

TYPED_TEST(DwtStrips, NonPeriodicOperationsMatchTheirLaneForms) {
  using T = TypeParam;
  const auto& lane = dwt::DWT_OP_TABLE<T>;
  const auto& strip = dwt::DWT_STRIP_OP_TABLE<T>;
  for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
    const std::size_t width = vorl::WAVELET_WIDTHS[w];
    for (const std::size_t n : {1, 2, 3, 6, 23, 64}) {
      // Both coefficient lanes have the same length m, which is the output length of the analysis
      // calls and the input length of the synthesis calls.
      const std::size_t m = dwt::detail::coeff_len(n, width);
      const std::string what = "wavelet " + std::to_string(w) + " n " + std::to_string(n);
      for (const auto bc : ALL_MODES) {
        expect_lanes_match<T>(
            n, m, m,
            [&](const auto& x, const auto&, auto& s, auto& d) { lane.forward[w](x, s, d, bc); },
            [&](const auto& x, const auto&, auto& s, auto& d) { strip.forward[w](x.cstrip(), s.strip(), d.strip(), bc); },
            what + " forward");
        // An adjoint runs the other way: it takes s and d of length m back to x of length n. There
        // is one output, so the second is given length 0 and compares equal trivially.
        expect_lanes_match<T>(
            m, n, 0,
            [&](const auto& s, const auto& d, auto& x, auto&) { lane.adjoint_forward[w](s, d, x, bc); },
            [&](const auto& s, const auto& d, auto& x, auto&) {
              strip.adjoint_forward[w](s.cstrip(), d.cstrip(), x.strip(), bc);
            },
            what + " adjoint_forward");
      }
      // This operation and the inverse below take no boundary condition, so they run once per
      // length, outside the loop over modes.
      expect_lanes_match<T>(
          n, m, m, [&](const auto& x, const auto&, auto& s, auto& d) { lane.adjoint_inverse[w](x, s, d); },
          [&](const auto& x, const auto&, auto& s, auto& d) { strip.adjoint_inverse[w](x.cstrip(), s.strip(), d.strip()); },
          what + " adjoint_inverse");
      expect_lanes_match<T>(
          m, n, 0, [&](const auto& s, const auto& d, auto& x, auto&) { lane.inverse[w](s, d, x); },
          [&](const auto& s, const auto& d, auto& x, auto&) { strip.inverse[w](s.cstrip(), d.cstrip(), x.strip()); },
          what + " inverse");
    }
  }
}

TYPED_TEST(DwtStrips, PeriodicOperationsMatchTheirLaneForms) {
  using T = TypeParam;
  const auto& lane = dwt::DWT_PER_OP_TABLE<T>;
  const auto& strip = dwt::DWT_PER_STRIP_OP_TABLE<T>;
  for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
    for (const std::size_t n : {1, 2, 3, 4, 7, 16, 45}) {
      // For odd n the extra element goes to s: n = 7 gives ns = 4 and nd = 3, and n = 1 leaves d
      // empty.
      const std::size_t ns = n - n / 2, nd = n / 2;
      const std::string what = "wavelet " + std::to_string(w) + " n " + std::to_string(n);
      // Analysis forms write s and d; synthesis forms read them (d from the
      // second input, whose extra row for an odd lane goes unread).
      for (const bool adjoint : {false, true}) {
        // The adjoint of the inverse takes x to s and d just as the forward does, so one pair of
        // calls serves both.
        const auto lane_fwd = adjoint ? lane.adjoint_inverse_per[w] : lane.forward_per[w];
        const auto strip_fwd = adjoint ? strip.adjoint_inverse_per[w] : strip.forward_per[w];
        const auto lane_inv = adjoint ? lane.adjoint_forward_per[w] : lane.inverse_per[w];
        const auto strip_inv = adjoint ? strip.adjoint_forward_per[w] : strip.inverse_per[w];
        expect_lanes_match<T>(
            n, ns, nd, [&](const auto& x, const auto&, auto& s, auto& d) { lane_fwd(x, s, d); },
            [&](const auto& x, const auto&, auto& s, auto& d) { strip_fwd(x.cstrip(), s.strip(), d.strip()); },
            what + (adjoint ? " adjoint_inverse_per" : " forward_per"));
        expect_lanes_match<T>(
            ns, n, 0,
            [&](const auto& s, const auto& d, auto& x, auto&) {
              // The helper builds both inputs with ns rows, so d is cut to nd here: 3 of 4 for n =
              // 7.
              lane_inv(s, std::span<const T>(d.data(), nd), x);
            },
            [&](const auto& s, const auto& d, auto& x, auto&) {
              auto ds = d.cstrip();
              ds.len = nd;
              strip_inv(s.cstrip(), ds, x.strip());
            },
            what + (adjoint ? " adjoint_forward_per" : " inverse_per"));
      }
    }
  }
}

TEST(DwtStrips, StripsOfOneCallMustBeEquallyWide) {
  const std::size_t m = dwt::detail::coeff_len(8, vorl::WAVELET_WIDTHS[0]);
  // The lengths fit a transform of 8 positions; it is d, with 3 lanes against 4, that breaks the
  // rule.
  StripData<double> x(8, 4, 1), s(m, 4, 2), d(m, 3, 3);
  try {
    dwt::DWT_STRIP_OP_TABLE<double>.forward[0](x.cstrip(), s.strip(), d.strip(), BoundaryCondition::Symmetric);
    FAIL() << "no stop";
  } catch (const vorl::Panic& e) {
    EXPECT_NE(std::string(e.what()).find("strips of one call must be equally wide"), std::string::npos) << e.what();
  }
}

}  // namespace
