// Objects by name, letter case aside. A lookup neither allocates nor builds a
// folded key: it probes a table of the names' folded hashes, which leads to
// one record holding the object's id and its folded name.
#pragma once

#include <cstdint>
#include <string>

#include "engine/services.h"
#include "memory_engine/hash_slots.h"

namespace memory_engine {

class NameIndex {
public:
  // The name is not in the index yet (the caller checks).
  void Add(const std::string& name, ObjectId id);
  // 0 when there is none.
  ObjectId Find(const std::string& name) const;

private:
  // What a record starts with; the folded name follows.
  struct RecordHead {
    ObjectId id;
    std::uint32_t length;
  };

  ObjectId IdIfNamed(std::uint32_t record, const std::string& name) const;

  HashSlots slots;      // leading to the records' offsets
  std::string records;  // one after the other, in the order the names came
};

}  // namespace memory_engine
