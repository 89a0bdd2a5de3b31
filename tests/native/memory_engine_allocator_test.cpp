// The engine allocator keeps account of every block.
#include <cstring>

#include "engine_fixture.h"
#include "module/script_module.h"

namespace {

using memory_engine::TrackingAllocator;

TEST(MemoryEngineAllocator, BlocksAreTrackedUntilFreed) {
  TrackingAllocator allocator;
  void* a = allocator.Alloc(4);
  void* b = allocator.Alloc(12);
  // A request for zero bytes still yields a block of its own: it is not null, it counts as the
  // third live block and it has to be freed.
  void* empty = allocator.Alloc(0);
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(3U, allocator.LiveBlockCount());
  EXPECT_EQ(12U, allocator.GetSize(b));
  EXPECT_EQ(1, allocator.DidAlloc(a));
  allocator.Free(a);
  allocator.Free(empty);
  // Freeing null does nothing to the account. The two frees before it make FreeCount 2, and the
  // list of problems stays empty.
  allocator.Free(nullptr);
  EXPECT_EQ(1U, allocator.LiveBlockCount());
  EXPECT_EQ(0, allocator.DidAlloc(a));
  EXPECT_EQ(2U, allocator.FreeCount());
  allocator.Free(b);
  EXPECT_TRUE(allocator.Problems().empty());
}

TEST(MemoryEngineAllocator, FreeingABlockItDoesNotHoldIsAProblem) {
  TrackingAllocator allocator;
  void* block = allocator.Alloc(8);
  allocator.Free(block);
  // A second free of the same block and the free of a stack address add one problem each, two in
  // all, while FreeCount stays at the one real free.
  allocator.Free(block);
  int local = 0;
  allocator.Free(&local);
  EXPECT_EQ(2U, allocator.Problems().size());
  EXPECT_EQ(1U, allocator.FreeCount());
}

TEST(MemoryEngineAllocator, TheChosenAllocationsAreRefused) {
  TrackingAllocator allocator;
  // Allocations are numbered from 1, so the second and third calls answer null. A refused call
  // still takes a number: four calls are counted though two blocks are live.
  allocator.FailAllocation(2);
  allocator.FailAllocation(3);
  void* first = allocator.Alloc(1);
  EXPECT_NE(nullptr, first);
  EXPECT_EQ(nullptr, allocator.Alloc(1));
  EXPECT_EQ(nullptr, allocator.Alloc(1));
  void* fourth = allocator.Alloc(1);
  EXPECT_NE(nullptr, fourth);
  EXPECT_EQ(4U, allocator.AllocationCount());
  EXPECT_EQ(2U, allocator.LiveBlockCount());
  allocator.Free(first);
  allocator.Free(fourth);
}

TEST(MemoryEngineAllocator, ReallocKeepsTheContentInATrackedBlock) {
  TrackingAllocator allocator;
  auto* text = static_cast<char*>(allocator.Alloc(4));
  // Four bytes are the three letters and the closing NUL, which the string comparison after the
  // move relies on.
  std::memcpy(text, "abc", 4);
  auto* grown = static_cast<char*>(allocator.Realloc(text, 64));
  EXPECT_STREQ("abc", grown);
  EXPECT_EQ(1U, allocator.LiveBlockCount());
  EXPECT_EQ(64U, allocator.GetSize(grown));
  allocator.Free(grown);
}

TEST(MemoryEngineAllocator, ReferencesAreCountedAndOverReleaseIsAProblem) {
  TrackingAllocator allocator;
  allocator.AddRef();
  EXPECT_EQ(1, allocator.OutstandingRefs());
  allocator.Release();
  // One reference was added and two are given back. The count stops at 0 instead of going
  // negative, and the extra release becomes a problem.
  allocator.Release();
  EXPECT_EQ(0, allocator.OutstandingRefs());
  EXPECT_EQ(1U, allocator.Problems().size());
}

TEST(MemoryEngineAllocator, ABlockLeftLiveUnbalancesTheEngine) {
  memory_engine::Engine engine(&ScriptModuleInit);
  void* block = engine.Allocator().Alloc(3);
  EXPECT_FALSE(EngineBalanced(engine));
  engine.Allocator().Free(block);
  EXPECT_TRUE(EngineBalanced(engine));
}

}  // namespace
