/*
 * Replaces the global new and delete operators with ones built on malloc and free. The forms of
 * new defined here all end in allocate(), so a single place does the counting.
 */
#include "platform/testing/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace platform::testing::allocs {

std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

namespace {
void* allocate(std::size_t n) {
    // Counted before malloc is tried, so a failed request counts too.
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a zero-size request asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

}  // namespace platform::testing::allocs

using platform::testing::allocs::allocate;

void* operator new(std::size_t n) {
    return allocate(n);
}
void* operator new[](std::size_t n) {
    return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // This form reports failure as null, and an exception leaving a noexcept function would end
    // the process.
    try {
        return allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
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
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
