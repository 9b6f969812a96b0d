// The strip forms of the lifting operations against their lane forms, on
// both paths: every lane of a strip comes out with the lane form's bits
// (including the rounding class of each element, which depends on the
// interior's length), whatever the strip's width and row step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "lifting_properties.hpp"
#include "lwt/op_table.hpp"
#include "panic.hpp"

namespace {

using namespace vorl::testing;
using vorl::iter::Strip;
using vorl::lwt::BodyPath;
using B = BoundaryCondition;

// `lanes` halves of n elements, rows `lanes + gap` elements apart (with no
// gap, the rows of a strip are one run of elements).
template <class T> struct Rows {
  std::size_t n, lanes, step;
  std::vector<T> data;
  Rows(std::size_t n_, std::size_t lanes_, std::mt19937_64& rng, std::size_t gap = 2)
      : n(n_), lanes(lanes_), step(lanes_ + gap), data(random_half<T>(std::max<std::size_t>(1, n_ * step), rng)) {}
  Strip<T> strip() { return {data.data(), n, static_cast<std::ptrdiff_t>(step), lanes}; }
  std::vector<T> lane(std::size_t k) const {
    std::vector<T> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = data[i * step + k];
    return v;
  }
};

void check_path(BodyPath p) {
  std::mt19937_64 rng(29);
  const std::vector<std::pair<std::size_t, std::size_t>> lengths = {{1, 0}, {1, 1}, {2, 1}, {3, 3},
                                                                    {5, 4}, {12, 12}, {19, 18}, {34, 33}};
  for_each_element_type([&]<class T>() {
    for (std::size_t w = 0; w < vorl::WAVELET_COUNT; ++w) {
      if (!has_lifting_definition(w)) continue;
      for (const LiftingOp op : ALL_LIFTING_OPS)
        for (const B bc : ALL_BOUNDARY_CONDITIONS)
          for (const auto& [ns, nd] : lengths)
            for (const auto& [lanes, gap] : {std::pair<std::size_t, std::size_t>{1, 2}, {3, 2}, {9, 2}, {21, 2}, {5, 0}}) {
              Rows<T> s(ns, lanes, rng, gap), d(nd, lanes, rng, gap);
              const auto before = s.data;
              std::vector<std::vector<T>> ws, wd;
              for (std::size_t k = 0; k < lanes; ++k) {
                ws.push_back(s.lane(k));
                wd.push_back(d.lane(k));
                run_on_strips(w, op, vorl::lwt::lane_strip(ws[k].data(), ns), vorl::lwt::lane_strip(wd[k].data(), nd),
                              bc, {p});
              }
              run_on_strips(w, op, s.strip(), d.strip(), bc, {p});
              for (std::size_t k = 0; k < lanes; ++k)
                ASSERT_TRUE(same_bits(s.lane(k), ws[k]) && same_bits(d.lane(k), wd[k]))
                    << vorl::WAVELET_NAMES[w] << ' ' << op_name(op) << ' ' << type_name<T>() << " ns " << ns
                    << " lanes " << lanes << " lane " << k;
              for (std::size_t i = 0; i < ns; ++i)
                for (std::size_t k = lanes; k < s.step; ++k)
                  ASSERT_EQ(std::memcmp(&s.data[i * s.step + k], &before[i * s.step + k], sizeof(T)), 0);
            }
    }
  });
}

TEST(LiftingStrips, ScalarPathMatchesItsLaneForms) { check_path(BodyPath::Scalar); }

TEST(LiftingStrips, VectorPathMatchesItsLaneForms) {
  if (!vorl::simd::available(vorl::simd::detect_level())) GTEST_SKIP();
  check_path(BodyPath::Vector);
}

TEST(LiftingStrips, EntriesCheckTheirStrips) {
  std::mt19937_64 rng(3);
  const auto& g = vorl::lwt::LIFTING_STRIP_OP_TABLE.get<double>();
  for (const auto& [ns, nd, ls, ld] : std::vector<std::array<std::size_t, 4>>{{3, 1, 4, 4}, {4, 4, 4, 3}}) {
    Rows<double> s(ns, ls, rng), d(nd, ld, rng);
    try {
      g.forward[1](s.strip(), d.strip(), B::Symmetric);
      FAIL() << "no stop";
    } catch (const vorl::Panic&) {
    }
  }
}

}  // namespace
