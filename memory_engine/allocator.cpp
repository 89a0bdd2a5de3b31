/*
 * Serves memory from malloc while keeping a map of the live blocks and the size asked for each.
 * Allocation, including the one inside a resize, goes through Allocate, where planned failures
 * take effect, and a resize gives up its old block through Free. Resizing or freeing a block that
 * is not in the map adds a line to the problem list and leaves the heap untouched. Whatever is
 * still in the map at destruction is given back to the heap then.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "memory_engine/tracking_allocator.h"

namespace memory_engine {

TrackingAllocator::~TrackingAllocator() {
  for (const auto& block : live) {
    std::free(const_cast<void*>(block.first));
  }
}

HRESULT COM_CALL TrackingAllocator::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown)) {
    *out = static_cast<IUnknown*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG COM_CALL TrackingAllocator::AddRef() { return static_cast<ULONG>(++refs); }

ULONG COM_CALL TrackingAllocator::Release() {
  // An unmatched release is noted and leaves the count at 0. Reaching 0 deletes nothing here.
  if (refs == 0) {
    problems.push_back("IMalloc::Release without a reference");
    return 0;
  }
  return static_cast<ULONG>(--refs);
}

void* TrackingAllocator::Allocate(std::size_t size) {
  ++allocations;
  // The attempt is counted before this test, so failed attempts use up ordinals too. Erasing the
  // ordinal makes a planned failure happen once.
  if (failingOrdinals.erase(allocations) != 0) {
    return nullptr;
  }
  // malloc(0) may answer null; every successful Alloc needs a block of its own.
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) {
    live[block] = size;
  }
  return block;
}

void* COM_CALL TrackingAllocator::Alloc(std::size_t size) { return Allocate(size); }

void* COM_CALL TrackingAllocator::Realloc(void* block, std::size_t size) {
  if (block == nullptr) {
    return Allocate(size);
  }
  const auto found = live.find(block);
  if (found == live.end()) {
    problems.push_back("IMalloc::Realloc of a block the allocator does not hold");
    return nullptr;
  }
  // A resize takes a new block even when shrinking. If that fails, the old block is still live
  // with its contents, so the caller's pointer stays good.
  void* moved = Allocate(size);
  if (moved == nullptr) {
    return nullptr;
  }
  // Growing from 8 to 20 bytes copies 8, and shrinking from 20 to 8 also copies 8.
  std::memcpy(moved, block, std::min(size, found->second));
  Free(block);
  return moved;
}

void COM_CALL TrackingAllocator::Free(void* block) {
  if (block == nullptr) {
    return;
  }
  const auto found = live.find(block);
  if (found == live.end()) {
    problems.push_back("IMalloc::Free of a block the allocator does not hold (foreign or already freed)");
    return;
  }
  live.erase(found);
  ++frees;
  std::free(block);
}

std::size_t COM_CALL TrackingAllocator::GetSize(void* block) {
  const auto found = live.find(block);
  // An unknown block answers the largest size_t, since 0 is a size a live block can have.
  return found != live.end() ? found->second : static_cast<std::size_t>(-1);
}

int COM_CALL TrackingAllocator::DidAlloc(void* block) { return Owns(block) ? 1 : 0; }

void TrackingAllocator::FailAllocation(std::size_t nth) {
  if (nth > 0) {
    // Counted from now: after 5 allocations, nth 1 fails the sixth. An nth of 0 plans nothing.
    failingOrdinals.insert(allocations + nth);
  }
}

std::vector<std::size_t> TrackingAllocator::LiveBlockSizes() const {
  std::vector<std::size_t> sizes;
  for (const auto& block : live) {
    sizes.push_back(block.second);
  }
  return sizes;
}

}  // namespace memory_engine
