/*
 * Replaces the program's global operator new and delete so that allocations can be counted. Each
 * replaced new passes through one of two helpers, which add to a per-thread count while that
 * thread's flag is on. Start and Stop switch the flag, so other threads' allocations stay out of
 * the result. Every delete ends in std::free, which matches both malloc and aligned_alloc.
 */
#include "common/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Constant initial values matter: operator new can read these without running an initialiser that
// might itself allocate.
thread_local bool counting = false;
thread_local std::size_t allocations = 0;

void* Allocate(std::size_t size) {
    if (counting) ++allocations;
    // malloc(0) may return null, which would be mistaken for running out of memory.
    if (size == 0) size = 1;
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    if (counting) ++allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
    // alignment 16 become (20 + 15) / 16 * 16 = 32.
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return AllocateAligned(size, a);
}
// The nothrow forms too (std::stable_sort's buffer uses them): memory from one allocator must go back
// to the same one, or the address sanitizer reports a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // This form must report failure as null; an exception leaving a noexcept function would end
    // the program.
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace Orrery::Testing {
void AllocationCounter::Start() noexcept {
    // A second Start before Stop discards the count so far, so measurements cannot be nested.
    allocations = 0;
    counting = true;
}
std::size_t AllocationCounter::Stop() noexcept {
    counting = false;
    return allocations;
}
}  // namespace Orrery::Testing
