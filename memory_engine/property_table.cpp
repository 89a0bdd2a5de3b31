/*
 * Keeps the values in one flat hash map that is searched with a KeyView, so the string of a Key is
 * built only on insertion. Hash and equality must both ignore case, or equal names would land in
 * different places.
 */
#include "memory_engine/property_table.h"

#include "memory_engine/no_case.h"

namespace memory_engine {

std::size_t PropertyTable::KeyHash::Of(const KeyView& key) {
  // Folded, so that names differing only in case share a hash.
  return FoldedHash(key.name) ^ (static_cast<std::size_t>(static_cast<std::uint32_t>(key.object)) << 1U);
}

bool PropertyTable::KeyEqual::Same(const KeyView& a, const KeyView& b) {
  return a.object == b.object && EqualNoCase(a.name, b.name);
}

const Value* PropertyTable::Find(ObjectId object, const char* name) const {
  const auto found = entries.find(KeyView{object, name});
  return found != entries.end() ? &found->second : nullptr;
}

// Overwriting keeps the stored key, so the spelling from the first Set stays.
void PropertyTable::Set(ObjectId object, const char* name, Value value) {
  const auto found = entries.find(KeyView{object, name});
  if (found != entries.end()) {
    found->second = std::move(value);
    return;
  }
  entries.emplace(Key{object, name}, std::move(value));
}

void PropertyTable::Remove(ObjectId object, const char* name) { entries.erase(KeyView{object, name}); }

}  // namespace memory_engine
