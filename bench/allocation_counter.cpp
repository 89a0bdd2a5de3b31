/*
 * Replaces the plain and nothrow global operator new and delete, so blocks pass through malloc and
 * free while one shared tally is kept beside them. CurrentHeap returns a copy of that tally: a
 * caller takes one copy before an operation and one after, and the difference is what the
 * operation took.
 */
#include "bench/allocation_counter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

bench::HeapCount counted;

void* Allocate(std::size_t size) {
  // malloc(0) may return null, which the next test would take for exhausted memory, so an empty
  // request asks for one byte.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) {
    throw std::bad_alloc();
  }
  ++counted.allocations;
  // The usable size can exceed the request; Free subtracts the same measure, so a block's share
  // cancels out.
  counted.liveBytes += static_cast<std::int64_t>(malloc_usable_size(block));
  return block;
}

void* AllocateNoThrow(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void Free(void* block) noexcept {
  if (block != nullptr) {
    // The size has to be read before free, while the block still exists.
    counted.liveBytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
  }
}

}  // namespace

namespace bench {
HeapCount CurrentHeap() { return counted; }
}  // namespace bench

// Every form of the global operators goes through the counter; the aligned
// forms are not used by the code measured here.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return AllocateNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t& /*unused*/) noexcept { return AllocateNoThrow(size); }
void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t /*unused*/) noexcept { Free(block); }
void operator delete[](void* block, std::size_t /*unused*/) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t& /*unused*/) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t& /*unused*/) noexcept { Free(block); }
