// Memory handed out by bumping an offset and taken back all at once: the glyph cache's runs live
// here, so filling and dropping the cache costs no allocation and touches no fresh page after
// the first fill.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "canvas/large_pages.h"

namespace goldspiral {

class Arena {
 public:
  explicit Arena(std::size_t capacity) : capacity_(capacity) {}
  ~Arena() { release(); }
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;

  // Room for count objects of T, left uninitialised; nullptr when the arena has not that much
  // room left. T must be trivially copyable and destructible: nothing is constructed or destroyed.
  template <class T>
  T* allocate(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
    const std::size_t start = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    if (count > (capacity_ - std::min(start, capacity_)) / sizeof(T)) return nullptr;
    if (memory_ == nullptr) memory_ = LargePageAllocator<std::byte>().allocate(capacity_);
    used_ = start + count * sizeof(T);
    return reinterpret_cast<T*>(memory_ + start);  // T's objects begin where they are written
  }

  // Everything handed out is given back; the memory stays for the next fill.
  void reset() { used_ = 0; }
  // Everything handed out is given back and the arena holds at least capacity bytes from now on.
  void reset(std::size_t capacity) {
    used_ = 0;
    if (capacity <= capacity_) return;
    release();
    capacity_ = capacity;
  }

 private:
  void release() {
    if (memory_ != nullptr) LargePageAllocator<std::byte>().deallocate(memory_, capacity_);
    memory_ = nullptr;
  }

  std::size_t capacity_;
  std::size_t used_ = 0;
  std::byte* memory_ = nullptr;
};

}  // namespace goldspiral
