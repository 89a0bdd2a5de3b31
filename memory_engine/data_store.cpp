/*
 * Stores values under an object, a class name and a variable name. The entries sit in a vector,
 * and the hash slots lead from a key's hash to a position in it. Write replaces a value in place
 * or appends a new entry, so the positions already in the slots stay right.
 */
#include "memory_engine/data_store.h"

namespace memory_engine {

namespace {

constexpr std::uint32_t kFnvOffset = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;

std::uint32_t HashOn(std::uint32_t hash, std::string_view text) {
  for (const char c : text) {
    // Without the cast, a byte above 127 would be sign-extended where char is signed and give
    // another hash there.
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  return hash;
}

// Every byte of both names counts, and so does where the first one ends.
std::uint32_t KeyHash(ObjectId object, std::string_view className, std::string_view varName) {
  std::uint32_t hash = HashOn(kFnvOffset, className);
  // Without the length, "ab" with "c" and "a" with "bc" would hash alike; here 2 and 1 set them
  // apart.
  hash = (hash ^ static_cast<std::uint32_t>(className.size())) * kFnvPrime;
  hash = HashOn(hash, varName);
  return (hash ^ static_cast<std::uint32_t>(object)) * kFnvPrime;
}

}  // namespace

std::uint32_t DataStore::Find(std::uint32_t hash, ObjectId object, std::string_view className,
                              std::string_view varName) const {
  // Different keys can share a hash, so the whole key is compared. Names must match exactly, case
  // included.
  return slots.Find(hash, [&](std::uint32_t at) {
    const Entry& entry = entries[at];
    return entry.object == object && entry.className == className && entry.varName == varName;
  });
}

bool DataStore::Has(ObjectId object, std::string_view className, std::string_view varName) const {
  return Find(KeyHash(object, className, varName), object, className, varName) != HashSlots::kNone;
}

std::optional<Value> DataStore::Read(ObjectId object, std::string_view className, std::string_view varName) const {
  const std::uint32_t at = Find(KeyHash(object, className, varName), object, className, varName);
  // A missing variable answers nullopt, which keeps it apart from one that holds an empty value.
  if (at == HashSlots::kNone) {
    return std::nullopt;
  }
  return entries[at].value;
}

void DataStore::Write(ObjectId object, std::string_view className, std::string_view varName, Value value) {
  const std::uint32_t hash = KeyHash(object, className, varName);
  const std::uint32_t at = Find(hash, object, className, varName);
  if (at != HashSlots::kNone) {
    entries[at].value = std::move(value);
    return;
  }
  // The size before the append is the position the new entry will get, so the slot is added first.
  slots.Add(hash, static_cast<std::uint32_t>(entries.size()));
  entries.push_back(Entry{object, std::string(className), std::string(varName), std::move(value)});
}

}  // namespace memory_engine
