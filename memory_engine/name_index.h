// Objects by name, letter case aside. A lookup neither allocates nor builds a
// folded key: it probes an open-addressed table of the names' folded hashes,
// which leads to one record holding the object's id and its folded name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services.h"

namespace memory_engine {

class NameIndex {
public:
  // The name is not in the index yet (the caller checks).
  void Add(const std::string& name, ObjectId id);
  // 0 when there is none.
  ObjectId Find(const std::string& name) const;

private:
  // The hash lets most probes settle without reading the record.
  struct Slot {
    std::uint32_t hash;
    std::uint32_t record;  // its offset in records, or kNoRecord
  };
  // What a record starts with; the folded name follows.
  struct RecordHead {
    ObjectId id;
    std::uint32_t length;
  };
  static constexpr std::uint32_t kNoRecord = UINT32_MAX;

  std::size_t Home(std::uint32_t hash) const;
  ObjectId IdIfNamed(std::uint32_t record, const std::string& name) const;
  void Place(Slot slot);
  void Grow();

  std::vector<Slot> slots;  // a power of two in size, at most three quarters used
  unsigned shift = 32;      // 32 minus the log2 of the slot count
  std::size_t used = 0;     // names held
  std::string records;      // one after the other, in the order the names came
};

}  // namespace memory_engine
