/*
 * Computes one level of discrete wavelet analysis, synthesis and transposed analysis straight from
 * the filter taps. The non-periodic functions share one alignment, fixed by phase, so tap m of
 * coefficient k always meets sample 2k + phase - m; forward asks extended for samples outside the
 * lane, while adjoint_forward takes the same rule from the library's get_parts. The periodic pair
 * uses offset w/2 instead and wraps indices itself. Analysis sizes its own outputs, whereas
 * inverse and adjoint_forward must be told the lane length.
 */
#pragma once
// Plain one-output-at-a-time statements of the one-level discrete transforms,
// as test oracles: no regions, no vectors, each sum in its defined order.
// They work on one real component; complex lanes are split by the caller.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "boundarys.hpp"

namespace dwt_reference {

using vorl::boundarys::BoundaryCondition;

template <class R> using Vec = std::vector<R>;

// 1 for widths 2, 6, 10 and 0 for widths 4, 8, 12; it shifts every analysis window by that many
// samples.
inline std::size_t phase(std::size_t w) { return (w / 2) % 2; }
inline std::size_t coeff_len(std::size_t n, std::size_t w) { return (n + w - phase(w)) / 2; }

template <class R, class F> Vec<R> narrow(const F& f) {
  Vec<R> t;
  for (double v : f) t.push_back(static_cast<R>(v));
  return t;
}

// The lane beyond its ends, mode by mode, by repeated reflection; false
// where the term is left out (Zero).
template <class R>
bool extended(BoundaryCondition bc, const Vec<R>& x, std::int64_t i, R& out) {
  using B = BoundaryCondition;
  const auto n = static_cast<std::int64_t>(x.size());
  if (i >= 0 && i < n) {
    out = x[i];
    return true;
  }
  switch (bc) {
    case B::Zero:
      return false;
    case B::Periodic:
      // The remainder of a negative i is negative in C++, hence the second wrap: n = 5, i = -1
      // gives 4.
      out = x[((i % n) + n) % n];
      return true;
    case B::Constant:
      out = i < 0 ? x[0] : x[n - 1];
      return true;
    case B::Symmetric:
    case B::Antisymmetric: {
      int r = 0;
      while (i < 0 || i >= n) {
        // Mirrors about the lane's edge, so the end sample repeats: with n = 3, i = -4 goes to 3
        // and then 2, two reflections that cancel the antisymmetric sign.
        i = i < 0 ? -i - 1 : 2 * n - 1 - i;
        ++r;
      }
      out = (bc == B::Antisymmetric && r % 2 == 1) ? -x[i] : x[i];
      return true;
    }
    case B::Reflect:
      // With one sample the reflection below would swap 1 and -1 forever.
      if (n == 1) {
        out = x[0];
        return true;
      }
      while (i < 0 || i >= n) i = i < 0 ? -i : 2 * n - 2 - i;
      out = x[i];
      return true;
    case B::Smooth:
      if (n == 1)
        out = x[0];
      else if (i < 0)
        out = x[0] + (x[1] - x[0]) * static_cast<R>(i);
      else
        out = x[n - 1] + (x[n - 1] - x[n - 2]) * static_cast<R>(i - n + 1);
      return true;
    case B::Antireflect: {
      if (n == 1) {
        out = x[0];
        return true;
      }
      std::int64_t a = 0, b = 0;
      int r = 0;
      while (i < 0 || i >= n) {
        ++r;
        // Each reflection negates what follows it, so the end weights alternate between 2 and -2.
        // For n = 3, i = -3 goes to 3 and then 1, giving 2*x[0] - 2*x[2] + x[1].
        const std::int64_t w = r % 2 == 1 ? 2 : -2;
        if (i < 0) {
          a += w;
          i = -i;
        } else {
          b += w;
          i = 2 * n - 2 - i;
        }
      }
      R t{};
      if (a != 0) t = static_cast<R>(a) * x[0];
      if (b != 0) t = a != 0 ? t + static_cast<R>(b) * x[n - 1] : static_cast<R>(b) * x[n - 1];
      out = r % 2 == 0 ? t + x[i] : t + -x[i];
      return true;
    }
  }
  return false;
}

// Non-periodic analysis; bc empty means zero extension.
template <class R>
void forward(const Vec<R>& lo, const Vec<R>& hi, const Vec<R>& x,
             std::optional<BoundaryCondition> bc, Vec<R>& s, Vec<R>& d) {
  const std::size_t w = lo.size(), c = phase(w), count = coeff_len(x.size(), w);
  s.assign(count, R(0));
  d.assign(count, R(0));
  for (std::size_t k = 0; k < count; ++k) {
    R as = 0, ad = 0;
    for (std::int64_t m = static_cast<std::int64_t>(w) - 1; m >= 0; --m) {
      const std::int64_t i = static_cast<std::int64_t>(2 * k + c) - m;
      R v;
      // The empty test comes first because extended may divide by the length or read x[0]; an
      // empty lane leaves every coefficient zero.
      if (x.empty() || !extended(bc.value_or(BoundaryCondition::Zero), x, i, v)) continue;
      as = as + lo[m] * v;
      ad = ad + hi[m] * v;
    }
    s[k] = as;
    d[k] = ad;
  }
}

// Non-periodic synthesis.
template <class R>
Vec<R> inverse(const Vec<R>& lo, const Vec<R>& hi, const Vec<R>& s, const Vec<R>& d,
               std::size_t n) {
  const auto w = static_cast<std::int64_t>(lo.size()), c = static_cast<std::int64_t>(phase(lo.size()));
  Vec<R> x(n);
  for (std::int64_t i = 0; i < static_cast<std::int64_t>(n); ++i) {
    R acc = 0;
    for (std::int64_t k = 0; k < static_cast<std::int64_t>(s.size()); ++k) {
      // Tap t is w - 1 - m for the analysis tap m that pairs the same k and i.
      const std::int64_t t = i + w - 1 - c - 2 * k;
      if (t >= 0 && t < w) acc = acc + (lo[t] * s[k] + hi[t] * d[k]);
    }
    x[i] = acc;
  }
  return x;
}

// Transpose of forward: every tap value scattered through the boundary rule.
template <class R>
Vec<R> adjoint_forward(const Vec<R>& lo, const Vec<R>& hi, const Vec<R>& s, const Vec<R>& d,
                       std::size_t n, BoundaryCondition bc) {
  const auto w = static_cast<std::int64_t>(lo.size()), c = static_cast<std::int64_t>(phase(lo.size()));
  Vec<R> x(n, R(0));
  for (std::int64_t k = 0; k < static_cast<std::int64_t>(s.size()); ++k)
    for (std::int64_t m = w - 1; m >= 0; --m) {
      const R v = lo[m] * s[k] + hi[m] * d[k];
      // One tap may reach several samples, or one sample repeatedly, so parts accumulate; a part
      // without a weight adds v unscaled.
      for (const auto& part : vorl::boundarys::get_parts<R>(bc, n, 2 * k + c - m))
        x[part.index] = x[part.index] + (part.weight ? v * *part.weight : v);
    }
  return x;
}

// Periodic analysis; s gets the odd lane's last sample at its end.
template <class R>
void per_forward(const Vec<R>& lo, const Vec<R>& hi, const Vec<R>& x, Vec<R>& s, Vec<R>& d) {
  const std::size_t w = lo.size(), n = x.size(), m = n / 2;
  const auto period = static_cast<std::int64_t>(2 * m);
  s.assign((n + 1) / 2, R(0));
  d.assign(m, R(0));
  // The odd sample stays out of the filtering: n = 5 wraps over x[0..3] and copies x[4] to s[2].
  if (n % 2 == 1) s[m] = x[n - 1];
  for (std::size_t k = 0; k < m; ++k) {
    R as = 0, ad = 0;
    for (std::int64_t t = static_cast<std::int64_t>(w) - 1; t >= 0; --t) {
      const std::int64_t i = static_cast<std::int64_t>(2 * k + w / 2) - t;
      const R v = x[((i % period) + period) % period];
      as = as + lo[t] * v;
      ad = ad + hi[t] * v;
    }
    s[k] = as;
    d[k] = ad;
  }
}

// Periodic synthesis.
template <class R>
Vec<R> per_inverse(const Vec<R>& lo, const Vec<R>& hi, const Vec<R>& s, const Vec<R>& d) {
  const auto w = static_cast<std::int64_t>(lo.size());
  const auto m = static_cast<std::int64_t>(d.size());
  Vec<R> x(s.size() + d.size());
  if (s.size() > d.size()) x.back() = s.back();
  for (std::int64_t i = 0; i < 2 * m; ++i) {
    R acc = 0;
    // k from floor((i + 1 - W/2) / 2) up, tap t = i + W/2 - 1 - 2k down.
    std::int64_t k = i + 1 - w / 2;
    // Division truncates toward zero, so negatives need their own floor: w = 4, i = 0 starts at k
    // = -1, using tap 3 and then tap 1.
    k = k >= 0 ? k / 2 : -((1 - k) / 2);
    for (std::int64_t q = 0; q < w / 2; ++q, ++k) {
      const std::int64_t t = i + w / 2 - 1 - 2 * k, kk = ((k % m) + m) % m;
      acc = acc + (lo[t] * s[kk] + hi[t] * d[kk]);
    }
    x[i] = acc;
  }
  return x;
}

}  // namespace dwt_reference
