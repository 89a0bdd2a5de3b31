// The linked module's own heap, apart from the engine's and the tests'
// allocations, as the module has in the game. The native module library's
// operator new calls land in module_heap.cpp (see CMakeLists.txt), so a test
// can count them and make one fail, as it would when memory runs out.
#pragma once

#include <cstddef>

namespace memory_engine::module_heap {

// Allocations the module made since the program started.
std::size_t AllocationCount();

// The nth allocation from now fails (1: the next); 0 cancels a failure not
// yet reached. A throwing new throws std::bad_alloc, a nothrow new answers
// null.
void FailAllocation(std::size_t nth);

}  // namespace memory_engine::module_heap
