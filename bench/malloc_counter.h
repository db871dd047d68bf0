#pragma once
// Counts every heap allocation of the process, Box2D's own included (it allocates with malloc,
// not new): include in exactly one source of the executable, instead of alloc_counter.h.
#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);

namespace bench {
inline std::atomic<long long> mallocs{0};
}

extern "C" void* malloc(std::size_t n) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
  bench::mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
