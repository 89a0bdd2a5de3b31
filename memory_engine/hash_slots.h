// An open-addressed table from hashes to record numbers. The owner keeps the
// records and says which one a probe is after; the hash lets most probes
// settle without reading a record, and a lookup never allocates.
#pragma once

#include <cstdint>
#include <vector>

namespace memory_engine {

class HashSlots {
public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  // The first record of this hash that `wanted` accepts, or kNone.
  template <typename Wanted>
  std::uint32_t Find(std::uint32_t hash, Wanted wanted) const {
    if (slots.empty()) {
      return kNone;
    }
    for (std::size_t at = Home(hash); slots[at].record != kNone; at = Next(at)) {
      if (slots[at].hash == hash && wanted(slots[at].record)) {
        return slots[at].record;
      }
    }
    return kNone;
  }

  void Add(std::uint32_t hash, std::uint32_t record);
  // The record must be in the table under this hash.
  void Remove(std::uint32_t hash, std::uint32_t record);
  // The owner moved a record: its slot now leads to `to`.
  void Renumber(std::uint32_t hash, std::uint32_t from, std::uint32_t to);

private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t record;
  };

  std::size_t Home(std::uint32_t hash) const;
  std::size_t Next(std::size_t at) const { return (at + 1) & (slots.size() - 1); }
  std::size_t SlotOf(std::uint32_t hash, std::uint32_t record) const;
  void Place(Slot slot);
  void Grow();

  std::vector<Slot> slots;  // a power of two in size, at most three quarters used
  unsigned shift = 32;      // 32 minus the log2 of the slot count
  std::size_t used = 0;
};

}  // namespace memory_engine
