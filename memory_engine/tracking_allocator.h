// The engine allocator in the COM IMalloc layout. It knows every block it has
// handed out, so leaks, double frees and frees of foreign blocks show up, and
// it can be told to refuse a chosen allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/script_host.h"

namespace memory_engine {

class TrackingAllocator final : public IMalloc {
public:
  TrackingAllocator() = default;
  // Gives back whatever is still live, so a leak fails the test that made it
  // through LiveBlockCount and not the whole program.
  ~TrackingAllocator();
  TrackingAllocator(const TrackingAllocator&) = delete;
  TrackingAllocator& operator=(const TrackingAllocator&) = delete;

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override;
  ULONG COM_CALL Release() override;
  void* COM_CALL Alloc(std::size_t size) override;
  void* COM_CALL Realloc(void* block, std::size_t size) override;
  void COM_CALL Free(void* block) override;
  std::size_t COM_CALL GetSize(void* block) override;
  int COM_CALL DidAlloc(void* block) override;
  void COM_CALL HeapMinimize() override {}

  // The nth next allocation (1: the very next) answers null. Several may be set.
  void FailAllocation(std::size_t nth);

  std::size_t LiveBlockCount() const { return live.size(); }
  // The sizes of the live blocks, in address order.
  std::vector<std::size_t> LiveBlockSizes() const;
  bool Owns(const void* block) const { return live.count(block) != 0; }
  std::size_t AllocationCount() const { return allocations; }
  std::size_t FreeCount() const { return frees; }
  // References handed out beyond none; the module keeps its pointer without one.
  std::int32_t OutstandingRefs() const { return refs; }
  // Frees of unknown or already freed blocks, and releases below zero.
  const std::vector<std::string>& Problems() const { return problems; }
  void ClearProblems() { problems.clear(); }

private:
  void* Allocate(std::size_t size);

  std::map<const void*, std::size_t> live;
  std::set<std::size_t> failingOrdinals;
  std::size_t allocations = 0;  // attempts, refused ones included
  std::size_t frees = 0;
  std::int32_t refs = 0;
  std::vector<std::string> problems;
};

}  // namespace memory_engine
