#pragma once
// Scratch buffers of one stretch.  Lane jobs never transform a strided lane
// directly: they gather it into contiguous, 128-byte-aligned, zero-filled
// buffers, run the one-level operation there and scatter the result back.
// A stretch makes its scratch once and reuses it for all its lanes or chunks;
// nothing clears it between them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "iter/array_info.hpp"

namespace vorl::iter {

inline constexpr std::size_t SCRATCH_ALIGN = 128;

namespace detail {
// Zero-filled storage of `len` elements of `elem_size` bytes, 128-byte
// aligned; nullptr for len 0.  Throws vorl::Panic("capacity overflow") when
// the byte size does not fit, std::bad_alloc when memory is exhausted.
void* aligned_zeroed_alloc(std::size_t len, std::size_t elem_size);
// Frees what aligned_zeroed_alloc returned for a size of `bytes`.
void aligned_free(void* p, std::size_t bytes) noexcept;
}  // namespace detail

// A buffer of `size()` elements of T starting at a multiple of 128 bytes,
// zero-filled at creation (0.0, or 0 + 0i).  Length 0 allocates nothing and
// has data() == nullptr.  Move-only; frees its storage when destroyed.
template <class T> class AlignedBuffer {
 public:
  AlignedBuffer() = default;
  explicit AlignedBuffer(std::size_t len)
      : data_(static_cast<T*>(detail::aligned_zeroed_alloc(len, sizeof(T)))), len_(len), cap_(len) {}
  AlignedBuffer(AlignedBuffer&& o) noexcept
      : data_(std::exchange(o.data_, nullptr)), len_(std::exchange(o.len_, 0)), cap_(std::exchange(o.cap_, 0)) {}
  AlignedBuffer& operator=(AlignedBuffer&& o) noexcept {
    if (this != &o) {
      detail::aligned_free(data_, cap_ * sizeof(T));
      data_ = std::exchange(o.data_, nullptr);
      len_ = std::exchange(o.len_, 0);
      cap_ = std::exchange(o.cap_, 0);
    }
    return *this;
  }
  AlignedBuffer(const AlignedBuffer&) = delete;
  AlignedBuffer& operator=(const AlignedBuffer&) = delete;
  ~AlignedBuffer() { detail::aligned_free(data_, cap_ * sizeof(T)); }

  // Takes length len (at most the capacity) in the same storage, which keeps
  // what it holds; false, and nothing changed, when len does not fit.
  bool fit(std::size_t len) {
    if (len > cap_) return false;
    len_ = len;
    return true;
  }

  T* data() { return data_; }
  const T* data() const { return data_; }
  std::size_t size() const { return len_; }
  std::size_t capacity() const { return cap_; }
  bool empty() const { return len_ == 0; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  T* begin() { return data_; }
  T* end() { return data_ + len_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + len_; }
  std::span<T> span() { return {data_, len_}; }
  std::span<const T> span() const { return {data_, len_}; }

 private:
  T* data_ = nullptr;
  std::size_t len_ = 0;
  std::size_t cap_ = 0;
};

// N zero-filled buffers of one length, one per lane of a chunk.
template <class T> using ChunkBuffers = std::array<AlignedBuffer<T>, chunk_width_v<T>>;

namespace detail {
template <class T> ChunkBuffers<T> make_chunk_buffers(std::size_t len) {
  ChunkBuffers<T> b;
  for (auto& x : b) x = AlignedBuffer<T>(len);
  return b;
}
}  // namespace detail

// Lifting, one lane: evens = ceil(n/2), odds = floor(n/2) elements.
template <class T> struct LiftingLaneScratch {
  AlignedBuffer<T> evens;
  AlignedBuffer<T> odds;
};

// Lifting, one chunk: N buffers of each.
template <class T> struct LiftingChunkScratch {
  static constexpr std::size_t N = chunk_width_v<T>;
  ChunkBuffers<T> evens;
  ChunkBuffers<T> odds;
};

// Discrete transforms, one lane.  `signal` is the lane to analyse (source,
// analysis direction) or the reconstructed lane (sink, synthesis direction);
// first = approximation, second = detail coefficients.
template <class T> struct DiscreteLaneScratch {
  AlignedBuffer<T> signal;
  AlignedBuffer<T> first;
  AlignedBuffer<T> second;

  AlignedBuffer<T>& source() { return signal; }
  AlignedBuffer<T>& sink() { return signal; }
};

// Discrete transforms, one chunk: N buffers of each part.
template <class T> struct DiscreteChunkScratch {
  static constexpr std::size_t N = chunk_width_v<T>;
  ChunkBuffers<T> signal;
  ChunkBuffers<T> first;
  ChunkBuffers<T> second;

  ChunkBuffers<T>& source() { return signal; }
  ChunkBuffers<T>& sink() { return signal; }
};

// The init functions, one per kind.  A pass calls them from its scratch
// initialiser, e.g. [&] { return init_lwt_lane_scratch<T>(ne, no); }, so the
// lengths are read when each stretch starts.

template <class T> LiftingLaneScratch<T> init_lwt_lane_scratch(std::size_t ne, std::size_t no) {
  return {AlignedBuffer<T>(ne), AlignedBuffer<T>(no)};
}

template <class T> LiftingChunkScratch<T> init_lwt_chunk_scratch(std::size_t ne, std::size_t no) {
  return {detail::make_chunk_buffers<T>(ne), detail::make_chunk_buffers<T>(no)};
}

// Non-periodic: (n, B, B); periodic: (n, ceil(n/2), floor(n/2)).
template <class T>
DiscreteLaneScratch<T> init_dwt_lane_scratch(std::size_t n, std::size_t b1, std::size_t b2) {
  return {AlignedBuffer<T>(n), AlignedBuffer<T>(b1), AlignedBuffer<T>(b2)};
}
template <class T> DiscreteLaneScratch<T> init_dwt_lane_scratch(std::size_t n, std::size_t b) {
  return init_dwt_lane_scratch<T>(n, b, b);
}

template <class T>
DiscreteChunkScratch<T> init_dwt_chunk_scratch(std::size_t n, std::size_t b1, std::size_t b2) {
  return {detail::make_chunk_buffers<T>(n), detail::make_chunk_buffers<T>(b1),
          detail::make_chunk_buffers<T>(b2)};
}
template <class T> DiscreteChunkScratch<T> init_dwt_chunk_scratch(std::size_t n, std::size_t b) {
  return init_dwt_chunk_scratch<T>(n, b, b);
}

}  // namespace vorl::iter
