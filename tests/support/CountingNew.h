/*
 * Routes the global new operators through two helpers that raise a per-thread counter while that
 * thread's flag is on, then take memory from the C heap. The delete operators leave the counter
 * alone, so it tells how many requests were made, not how many blocks are live. Nothing here
 * zeroes it, so a test sets it to 0 or compares two readings.
 */
#pragma once

// A replaced operator new that counts the allocations made on the counting thread while
// `counting` is on. It replaces the program's allocator: include it in one file per test program.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace counting_new {
inline thread_local bool counting = false;
inline thread_local long allocations = 0;

inline void* Allocate(std::size_t n) {
    if (counting) ++allocations;
    // A zero-byte request becomes one byte, since malloc(0) may return null, which would read here
    // as out of memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) {
    if (counting) ++allocations;
    const auto align = static_cast<std::size_t>(a);
    // The size is rounded up to a multiple of the alignment: 100 bytes at 64 become (100 + 63) /
    // 64 * 64 = 128.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
}  // namespace counting_new

void* operator new(std::size_t n) { return counting_new::Allocate(n); }
void* operator new[](std::size_t n) { return counting_new::Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return counting_new::Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void* operator new(std::size_t n, std::align_val_t a) { return counting_new::AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return counting_new::AllocateAligned(n, a); }
// One free serves every form, as it releases blocks from both malloc and aligned_alloc.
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
