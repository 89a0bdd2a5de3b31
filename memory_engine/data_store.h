// The per-object data store: values kept by content under (object id,
// class-name text, variable-name text), compared as texts, not as pointers.
// Reading, or writing over a value already there, allocates nothing for the key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "memory_engine/hash_slots.h"
#include "memory_engine/value.h"

namespace memory_engine {

class DataStore {
public:
  bool Has(ObjectId object, std::string_view className, std::string_view varName) const;
  std::optional<Value> Read(ObjectId object, std::string_view className, std::string_view varName) const;
  void Write(ObjectId object, std::string_view className, std::string_view varName, Value value);
  std::size_t Size() const { return entries.size(); }

private:
  struct Entry {
    ObjectId object;
    std::string className;
    std::string varName;
    Value value;
  };

  // An index into entries, or HashSlots::kNone.
  std::uint32_t Find(std::uint32_t hash, ObjectId object, std::string_view className, std::string_view varName) const;

  HashSlots slots;
  std::vector<Entry> entries;  // never removed, so their numbers stay
};

}  // namespace memory_engine
