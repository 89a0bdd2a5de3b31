/*
 * Stores entries in a dense vector, with a hash table that leads from object and name to an index.
 * Find, Set and Remove all compute KeyHash and go through IndexOf. Whenever an entry changes
 * place, its slot must be renumbered too, or lookups would reach the wrong entry.
 */
#include "memory_engine/property_table.h"

#include "framework/text.h"

namespace memory_engine {

namespace {

constexpr std::uint32_t kFnvPrime = 16777619U;

// Folded, so that names differing only in case share a hash.
std::uint32_t KeyHash(ObjectId object, const char* name) {
  // Mixing in the object gives the same property different hashes on different objects.
  return (FoldedHash(name) ^ static_cast<std::uint32_t>(object)) * kFnvPrime;
}

}  // namespace

std::uint32_t PropertyTable::IndexOf(std::uint32_t hash, ObjectId object, const char* name) const {
  return slots.Find(hash, [&](std::uint32_t at) {
    const Entry& entry = entries[at];
    // Hashes can collide, so both parts of the key are compared.
    return entry.object == object && EqualNoCase(entry.name.c_str(), name);
  });
}

const Value* PropertyTable::Find(ObjectId object, const char* name) const {
  const std::uint32_t at = IndexOf(KeyHash(object, name), object, name);
  return at != HashSlots::kNone ? &entries[at].value : nullptr;
}

void PropertyTable::Set(ObjectId object, const char* name, Value value) {
  const std::uint32_t hash = KeyHash(object, name);
  const std::uint32_t at = IndexOf(hash, object, name);
  if (at != HashSlots::kNone) {
    entries[at].value = std::move(value);
    return;
  }
  // The size before the push is the index the new entry will get.
  slots.Add(hash, static_cast<std::uint32_t>(entries.size()));
  entries.push_back(Entry{object, name, std::move(value)});
}

void PropertyTable::Remove(ObjectId object, const char* name) {
  const std::uint32_t hash = KeyHash(object, name);
  const std::uint32_t at = IndexOf(hash, object, name);
  if (at == HashSlots::kNone) {
    return;
  }
  slots.Remove(hash, at);
  const auto last = static_cast<std::uint32_t>(entries.size() - 1);
  // With five entries, removing index 1 moves entry 4 to 1 and renumbers its slot from 4 to 1.
  // Removing the last one needs no move.
  if (at != last) {
    Entry& moved = entries[last];
    // Hashed before the move below, which may empty the name.
    slots.Renumber(KeyHash(moved.object, moved.name.c_str()), last, at);
    entries[at] = std::move(moved);
  }
  entries.pop_back();
}

}  // namespace memory_engine
