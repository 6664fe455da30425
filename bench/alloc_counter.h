#pragma once
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

// Counts heap allocations of the whole benchmark program; include in exactly one source per binary.
inline std::atomic<size_t> g_allocations{0};

// Bullet's own allocator, counted apart: btAlignedAllocSetCustom(CountingBulletAlloc, CountingBulletFree).
inline std::atomic<size_t> g_bulletAllocations{0};
inline void* CountingBulletAlloc(std::size_t size) {
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
inline void CountingBulletFree(void* p) { std::free(p); }

// Not inlined: at -O3 GCC would otherwise see free() reached from a new-expression's pointer and
// report a mismatched deallocation.
#define VARNELS_ALLOC_COUNTER_NOINLINE __attribute__((noinline))

VARNELS_ALLOC_COUNTER_NOINLINE void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
VARNELS_ALLOC_COUNTER_NOINLINE void* operator new[](std::size_t size) { return operator new(size); }
VARNELS_ALLOC_COUNTER_NOINLINE void operator delete(void* p) noexcept { std::free(p); }
VARNELS_ALLOC_COUNTER_NOINLINE void operator delete[](void* p) noexcept { std::free(p); }
VARNELS_ALLOC_COUNTER_NOINLINE void operator delete(void* p, std::size_t) noexcept { std::free(p); }
VARNELS_ALLOC_COUNTER_NOINLINE void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
