// Memory for pictures and encoded files: in the kernel's large pages where it offers them, and
// left unset until written. An 800 x 800 picture then costs two page faults instead of six
// hundred and twenty-five, which on a virtual machine is most of a short run's time.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace goldspiral {

template <class T>
struct LargePageAllocator {
  using value_type = T;
  static constexpr std::size_t largePage = std::size_t{2} << 20;
  // From this size on a large page is cheaper than the small ones it replaces: on a virtual
  // machine each small page's first touch costs about as much as clearing a sixth of a large one.
  static constexpr std::size_t smallest = std::size_t{512} << 10;

  LargePageAllocator() = default;
  template <class U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < smallest) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + largePage - 1) / largePage * largePage;
    void* p = std::aligned_alloc(largePage, rounded);
    if (p == nullptr) throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);  // a hint: where the kernel declines, small pages serve
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < smallest) return ::operator delete(p);
    std::free(p);
  }
  // Elements are left as they are when a size is given without a value: every user writes
  // every element it asks for.
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(static_cast<Args&&>(args)...);
  }

  template <class U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};

}  // namespace goldspiral
