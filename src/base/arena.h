// Memory handed out by bumping an offset and taken back all at once: the glyph cache's runs live
// here, so filling and dropping the cache costs no allocation and touches no fresh page after
// the first fill.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "base/large_pages.h"

namespace goldspiral {

class Arena {
 public:
  // Chunks double from a small first one, so a small fill touches little memory; the later ones
  // come in large pages. The chunks together hold at most capacity bytes.
  explicit Arena(std::size_t capacity) : capacity_(capacity) {}
  ~Arena() { release(); }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Room for count objects of T, left uninitialised; nullptr when the arena has not that much
  // room left. T must be trivially copyable and destructible: nothing is constructed or destroyed.
  template <class T>
  T* allocate(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    if (count > capacity_ / sizeof(T)) return nullptr;
    const std::size_t bytes = count * sizeof(T) + alignof(T);
    while (current_ < chunks_.size() && chunks_[current_].size - used_ < bytes) next();
    if (current_ == chunks_.size() && !grow(bytes)) return nullptr;
    Chunk& chunk = chunks_[current_];
    const auto start = (reinterpret_cast<std::uintptr_t>(chunk.memory) + used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    used_ = start - reinterpret_cast<std::uintptr_t>(chunk.memory) + count * sizeof(T);
    return reinterpret_cast<T*>(start);  // T's objects begin where they are written
  }

  // Everything handed out is given back; the memory stays for the next fill.
  void reset() { current_ = 0, used_ = 0; }
  // Everything handed out is given back, and the next allocation of up to bytes (alignment
  // included) succeeds: where no chunk could hold it, the chunks are given up, and the capacity
  // grows to it where it is larger.
  void resetFor(std::size_t bytes) {
    reset();
    for (const Chunk& chunk : chunks_)
      if (chunk.size >= bytes) return;
    release();
    capacity_ = std::max(capacity_, bytes);
  }

 private:
  static constexpr std::size_t firstChunk = std::size_t{256} << 10;
  struct Chunk {
    std::byte* memory;
    std::size_t size;
  };

  void next() { ++current_, used_ = 0; }
  // A new last chunk with room for bytes, inside the capacity.
  bool grow(std::size_t bytes) {
    std::size_t held = 0;
    for (const Chunk& chunk : chunks_) held += chunk.size;
    const std::size_t size = std::max(bytes, chunks_.empty() ? firstChunk : chunks_.back().size * 2);
    const std::size_t fits = std::min(size, capacity_ - std::min(held, capacity_));
    if (fits < bytes) return false;
    chunks_.push_back({LargePageAllocator<std::byte>().allocate(fits), fits});
    current_ = chunks_.size() - 1, used_ = 0;
    return true;
  }
  void release() {
    for (const Chunk& chunk : chunks_) LargePageAllocator<std::byte>().deallocate(chunk.memory, chunk.size);
    chunks_.clear();
    reset();
  }

  std::size_t capacity_;
  std::vector<Chunk> chunks_;
  std::size_t current_ = 0;  // the chunk being filled
  std::size_t used_ = 0;     // bytes of it handed out
};

}  // namespace goldspiral
