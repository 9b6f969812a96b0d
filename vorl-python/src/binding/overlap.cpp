#include "overlap.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace vorl::py {
namespace {

using Int = __int128;

// Arrays that span this many bytes or more get the conservative answer;
// below it every product the search forms fits in 128 bits.
constexpr Int SPAN_LIMIT = Int{1} << 62;

Int floor_div(Int a, Int b) {  // b > 0
  const Int q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
Int ceil_div(Int a, Int b) { return -floor_div(-a, b); }
Int mod(Int a, Int m) {  // m > 0
  const Int r = a % m;
  return r < 0 ? r + m : r;
}
Int gcd(Int a, Int b) {
  while (b != 0) a = std::exchange(b, a % b);
  return a < 0 ? -a : a;
}
// gcd(a, b) = a * p + b * q for a, b >= 0, not both zero; |p| <= b and |q| <= a.
Int extended_gcd(Int a, Int b, Int& p, Int& q) {
  Int p0 = 1, p1 = 0, q0 = 0, q1 = 1;
  while (b != 0) {
    const Int k = a / b;
    a = std::exchange(b, a - k * b);
    p0 = std::exchange(p1, p0 - k * p1);
    q0 = std::exchange(q1, q0 - k * q1);
  }
  p = p0;
  q = q0;
  return a;
}

Int span(const Footprint& f) {
  Int s = 0;
  for (std::size_t k = 0; k < f.extents.size(); ++k) {
    const Int stride = f.strides[k];
    s += (stride < 0 ? -stride : stride) * (f.extents[k] - 1);
  }
  return s;
}

enum class Answer { No, Yes, Unknown };

// coef * x with 0 <= x <= bound.
struct Term {
  Int coef;
  Int bound;
};

// The borrow registry asks its questions under a lock that every call takes,
// so the search allocates nothing: its lists live on the stack, sized for
// two arrays of NumPy's largest rank and the slack term.  A question with
// more terms gets the conservative answer.
inline constexpr std::size_t MAX_TERMS = 2 * 64 + 1;

template <class V> class StackList {
 public:
  bool push_back(const V& v) {
    if (size_ == MAX_TERMS + 1) return false;
    items_[size_++] = v;
    return true;
  }
  void clear() { size_ = 0; }
  void assign(std::size_t n, const V& v) {
    size_ = n;
    std::fill(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(n), v);
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  V& operator[](std::size_t k) { return items_[k]; }
  const V& operator[](std::size_t k) const { return items_[k]; }
  V& back() { return items_[size_ - 1]; }
  const V& back() const { return items_[size_ - 1]; }
  V* begin() { return items_.data(); }
  V* end() { return items_.data() + size_; }
  const V* begin() const { return items_.data(); }
  const V* end() const { return items_.data() + size_; }

 private:
  std::array<V, MAX_TERMS + 1> items_;  // one more for the reach past the end
  std::size_t size_ = 0;
};
using Terms = StackList<Term>;

// Whether some choice of the x's puts sum(coef * x) in a target range: a
// depth-first search over the terms, largest coefficient first, that keeps
// to the values the remaining terms can still complete (within their reach,
// and in their residue class modulo the gcd of their coefficients) and
// solves the last two terms in closed form.  Every value tried counts as
// work; past the limit the answer is Unknown.
class BoundedSum {
 public:
  explicit BoundedSum(std::uint64_t work_limit) : limit_(work_limit) {}

  Answer solve(const Terms& terms, Int lo, Int hi) {
    Terms t;
    for (auto [coef, bound] : terms) {
      if (coef == 0 || bound == 0) continue;
      if (coef < 0) {  // coef * x = coef * bound + |coef| * (bound - x)
        lo -= coef * bound;
        hi -= coef * bound;
        coef = -coef;
      }
      t.push_back({coef, bound});
    }
    if (t.empty()) return lo <= 0 && 0 <= hi ? Answer::Yes : Answer::No;
    // Every sum is a multiple of the coefficients' gcd: divide it out.
    Int common = 0;
    for (const auto& term : t) common = gcd(common, term.coef);
    Int reach = 0;
    for (auto& term : t) {
      term.coef /= common;
      reach += term.coef * term.bound;
    }
    lo = std::max<Int>(ceil_div(lo, common), 0);
    hi = std::min(floor_div(hi, common), reach);
    if (lo > hi) return Answer::No;
    // A range of targets is one target with a term that takes up the slack.
    if (hi > lo && !t.push_back({1, hi - lo})) return Answer::Unknown;
    // Terms of one coefficient act as one term with the summed bound.
    std::sort(t.begin(), t.end(), [](const Term& a, const Term& b) { return a.coef > b.coef; });
    terms_.clear();
    for (const auto& term : t) {
      if (!terms_.empty() && terms_.back().coef == term.coef) terms_.back().bound += term.bound;
      else terms_.push_back(term);
    }
    const std::size_t n = terms_.size();
    reach_.assign(n + 1, 0);
    gcd_.assign(n + 1, 0);
    for (std::size_t i = n; i-- > 0;) {
      reach_[i] = reach_[i + 1] + terms_[i].coef * terms_[i].bound;
      gcd_[i] = gcd(gcd_[i + 1], terms_[i].coef);
    }
    return search(0, hi);
  }

 private:
  // Terms i.. summing to exactly b.
  Answer search(std::size_t i, Int b) {
    if (b < 0 || b > reach_[i] || b % gcd_[i] != 0) return Answer::No;
    if (i + 1 == terms_.size()) return Answer::Yes;  // b is then a multiple of the coefficient in reach
    if (i + 2 == terms_.size()) return last_two(b);
    const auto [a, bound] = terms_[i];
    // The later terms reach only multiples of g, so a * x must be congruent
    // to b modulo g: x runs through one residue class modulo g / gcd(a, g).
    const Int g = gcd_[i + 1];
    const Int shared = gcd(a, g);  // divides b: gcd_[i] does
    const Int step = g / shared;
    Int first = 0;
    if (step > 1) {
      Int inverse = 0, unused = 0;
      extended_gcd(mod(a / shared, step), step, inverse, unused);
      first = mod(mod(b / shared, step) * mod(inverse, step), step);
    }
    const Int lo = std::max<Int>(ceil_div(b - reach_[i + 1], a), 0);
    const Int hi = std::min(bound, floor_div(b, a));
    for (Int x = lo + mod(first - lo, step); x <= hi; x += step) {
      if (++work_ > limit_) return Answer::Unknown;
      const Answer r = search(i + 1, b - a * x);
      if (r != Answer::No) return r;
    }
    return Answer::No;
  }

  // a * x + c * y = b: one solution from the extended gcd, the others
  // (x + t * c / g, y - t * a / g); some t must keep both in bounds.
  Answer last_two(Int b) const {
    const auto [a, u] = terms_[terms_.size() - 2];
    const auto [c, v] = terms_.back();
    Int p = 0, q = 0;
    const Int g = extended_gcd(a, c, p, q);
    const Int cg = c / g, ag = a / g;
    const Int x0 = mod(mod(p, cg) * mod(b / g, cg), cg);
    const Int y0 = (b - a * x0) / c;
    const Int t_lo = std::max(ceil_div(-x0, cg), ceil_div(y0 - v, ag));
    const Int t_hi = std::min(floor_div(u - x0, cg), floor_div(y0, ag));
    return t_lo <= t_hi ? Answer::Yes : Answer::No;
  }

  Terms terms_;            // positive coefficients, descending, distinct
  StackList<Int> reach_;   // reach_[i]: the largest sum of terms i..
  StackList<Int> gcd_;     // gcd_[i]: gcd of the coefficients of terms i.. (0 past the end)
  std::uint64_t work_ = 0;
  std::uint64_t limit_;
};

// Strides that each clear everything the smaller ones span: the layouts of
// every array NumPy allocates and of most views, told apart without a search.
bool nested_strides(const Footprint& f) {
  std::vector<std::pair<Int, Int>> axes;  // (|stride|, extent)
  for (std::size_t k = 0; k < f.extents.size(); ++k)
    if (f.extents[k] > 1) axes.push_back({f.strides[k] < 0 ? -Int{f.strides[k]} : Int{f.strides[k]}, f.extents[k]});
  std::sort(axes.begin(), axes.end());
  Int reach = f.itemsize;
  for (auto [stride, extent] : axes) {
    if (stride < reach) return false;
    reach = stride * extent;
  }
  return true;
}

}  // namespace

Footprint Footprint::bytes(std::uintptr_t lo, std::uintptr_t hi) {
  return {lo, 1, {static_cast<std::int64_t>(hi - lo)}, {1}};
}

bool Footprint::empty() const {
  return std::any_of(extents.begin(), extents.end(), [](std::int64_t n) { return n == 0; });
}

MemoryRange Footprint::range() const {
  if (empty()) return {};
  Int lo = base, hi = base;
  for (std::size_t k = 0; k < extents.size(); ++k) {
    const Int reach = Int{strides[k]} * (extents[k] - 1);
    (reach < 0 ? lo : hi) += reach;
  }
  return {static_cast<std::uintptr_t>(lo), static_cast<std::uintptr_t>(hi + itemsize)};
}

bool share_elements(const Footprint& a, const Footprint& b, std::uint64_t work_limit) {
  const MemoryRange ra = a.range(), rb = b.range();
  if (ra.lo == ra.hi || rb.lo == rb.hi || ra.hi <= rb.lo || rb.hi <= ra.lo) return false;
  if (span(a) >= SPAN_LIMIT || span(b) >= SPAN_LIMIT) return true;
  // Element i of a and element j of b share a byte when
  // addr_a(i) - addr_b(j) lies in [-(a.itemsize - 1), b.itemsize - 1].
  if (a.extents.size() + b.extents.size() >= MAX_TERMS) return true;
  Terms terms;
  for (std::size_t k = 0; k < a.extents.size(); ++k) terms.push_back({a.strides[k], Int{a.extents[k]} - 1});
  for (std::size_t k = 0; k < b.extents.size(); ++k) terms.push_back({-Int{b.strides[k]}, Int{b.extents[k]} - 1});
  const Int offset = Int{a.base} - Int{b.base};
  BoundedSum sum(work_limit);
  return sum.solve(terms, -(a.itemsize - 1) - offset, b.itemsize - 1 - offset) != Answer::No;
}

bool overlaps_itself(const Footprint& a, std::uint64_t work_limit) {
  if (a.empty() || nested_strides(a)) return false;
  if (span(a) >= SPAN_LIMIT) return true;
  // Indices i != j share a byte when d = i - j has sum(stride * d) within
  // (-itemsize, itemsize).  With d, -d does too, so the first nonzero
  // component of d can be taken positive: one question per axis k, with
  // d_k = 1 + x (0 <= x <= n_k - 2), d_l = 0 before k and
  // d_l = x - (n_l - 1) (0 <= x <= 2 (n_l - 1)) after it.
  const std::size_t rank = a.extents.size();
  if (rank >= MAX_TERMS) return true;
  BoundedSum sum(work_limit);
  for (std::size_t k = 0; k < rank; ++k) {
    if (a.extents[k] < 2) continue;
    Terms terms;
    terms.push_back({a.strides[k], Int{a.extents[k]} - 2});
    Int offset = a.strides[k];
    for (std::size_t l = k + 1; l < rank; ++l) {
      terms.push_back({a.strides[l], 2 * (Int{a.extents[l]} - 1)});
      offset -= Int{a.strides[l]} * (a.extents[l] - 1);
    }
    if (sum.solve(terms, -(a.itemsize - 1) - offset, a.itemsize - 1 - offset) != Answer::No)
      return true;
  }
  return false;
}

}  // namespace vorl::py
