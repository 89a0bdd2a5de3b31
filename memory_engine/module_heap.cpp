#include "memory_engine/module_heap.h"

#include <new>

namespace {

std::size_t allocations = 0;
std::size_t failing = 0;  // the ordinal that fails; 0: none

// Counts one allocation; true when it is the one to fail.
bool Fails() {
  ++allocations;
  if (allocations != failing) {
    return false;
  }
  failing = 0;
  return true;
}

}  // namespace

namespace memory_engine::module_heap {

std::size_t AllocationCount() { return allocations; }

void FailAllocation(std::size_t nth) { failing = nth == 0 ? 0 : allocations + nth; }

}  // namespace memory_engine::module_heap

// The module's operator new, renamed in the native module library. Each forwards
// to the runtime's own, so the module's deletes still match.
extern "C" {

void* tolvane_module_new(std::size_t size) {
  if (Fails()) {
    throw std::bad_alloc();
  }
  return ::operator new(size);
}

void* tolvane_module_new_array(std::size_t size) {
  if (Fails()) {
    throw std::bad_alloc();
  }
  return ::operator new[](size);
}

void* tolvane_module_new_nothrow(std::size_t size, const std::nothrow_t& tag) noexcept {
  return Fails() ? nullptr : ::operator new(size, tag);
}

void* tolvane_module_new_array_nothrow(std::size_t size, const std::nothrow_t& tag) noexcept {
  return Fails() ? nullptr : ::operator new[](size, tag);
}

}  // extern "C"
