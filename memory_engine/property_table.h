// Property values by object and property name, the name's letter case aside.
// A lookup, or setting a value already there, allocates nothing for the key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/services.h"
#include "memory_engine/hash_slots.h"
#include "memory_engine/value.h"

namespace memory_engine {

class PropertyTable {
public:
  // Null when the object has no such property; valid until the next change.
  const Value* Find(ObjectId object, const char* name) const;
  void Set(ObjectId object, const char* name, Value value);
  void Remove(ObjectId object, const char* name);

private:
  struct Entry {
    ObjectId object;
    std::string name;
    Value value;
  };

  // An index into entries, or HashSlots::kNone.
  std::uint32_t IndexOf(std::uint32_t hash, ObjectId object, const char* name) const;

  HashSlots slots;
  std::vector<Entry> entries;  // the last one fills the place of one removed
};

}  // namespace memory_engine
