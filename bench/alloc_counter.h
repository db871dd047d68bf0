#pragma once
// Counts every heap allocation of the process: malloc, calloc, realloc and the aligned forms
// (Box2D's own allocations among them: it allocates with malloc), and every form of operator
// new. Include in exactly one source of the executable.
//   bench::allocations  all of them
//   bench::news         operator new alone (our buffers and containers)
//   bench::box2d        Box2D's own blocks, which it takes with b2Alloc (counted in allocations
//                       too): its world, and the scratch memory of a step that does not fit in
//                       its fixed 100 KB stack (b2World::Solve sizes that for every body of the
//                       world, so past about 3,000 bodies every step takes some)
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace bench {
inline std::atomic<long long> allocations{0};
inline std::atomic<long long> news{0};
inline std::atomic<long long> box2d{0};

inline void* counted(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n ? n : 1);
}
inline void* countedAligned(std::size_t n, std::size_t alignment) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n ? n : 1);
}
inline void* newed(std::size_t n) {
  news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
inline void* newedAligned(std::size_t n, std::align_val_t a) {
  news.fetch_add(1, std::memory_order_relaxed);
  if (void* p = countedAligned(n, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
}  // namespace bench

extern "C" void* malloc(std::size_t n) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t n) { return bench::countedAligned(n, alignment); }
extern "C" void* memalign(std::size_t alignment, std::size_t n) { return bench::countedAligned(n, alignment); }
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = bench::countedAligned(n, alignment);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}

// Box2D takes its memory through this function (deps/box2d/b2_alloc.cpp: malloc); the
// program's definition stands in for the library's own, so its blocks are counted apart.
void* kestraneBox2dAlloc(int size) {
  bench::box2d.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(static_cast<std::size_t>(size));
}

// The replacements pair malloc with free on purpose; the compiler cannot see that new is ours.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) { return bench::newed(n); }
void* operator new[](std::size_t n) { return bench::newed(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  bench::news.fetch_add(1, std::memory_order_relaxed);
  return bench::counted(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  bench::news.fetch_add(1, std::memory_order_relaxed);
  return bench::counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) { return bench::newedAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return bench::newedAligned(n, a); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  bench::news.fetch_add(1, std::memory_order_relaxed);
  return bench::countedAligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
  bench::news.fetch_add(1, std::memory_order_relaxed);
  return bench::countedAligned(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
