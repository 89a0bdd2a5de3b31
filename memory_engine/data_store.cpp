/*
 * Keeps values in one hash map under an object id and two names. Lookups go by a KeyView and
 * stored entries by a Key; both are hashed through KeyHash::Of, so a view finds the entry stored
 * under equal texts.
 */
#include "memory_engine/data_store.h"

#include <cstdint>

namespace memory_engine {

namespace {

constexpr std::uint32_t kFnvOffset = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;

std::uint32_t HashOn(std::uint32_t hash, std::string_view text) {
  for (const char c : text) {
    // Without the cast a negative char would be sign-extended and change the upper bits of the
    // hash as well.
    hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
  }
  return hash;
}

}  // namespace

// Every byte of both names counts, and so does where the first one ends.
std::size_t DataStore::KeyHash::Of(const KeyView& key) {
  std::uint32_t hash = HashOn(kFnvOffset, key.className);
  // The pairs "ab", "c" and "a", "bc" run through the same letters, but here the first mixes in 2
  // after "ab" and the second 1 after "a".
  hash = (hash ^ static_cast<std::uint32_t>(key.className.size())) * kFnvPrime;
  hash = HashOn(hash, key.varName);
  hash = (hash ^ static_cast<std::uint32_t>(key.object)) * kFnvPrime;
  return hash;
}

bool DataStore::Has(ObjectId object, std::string_view className, std::string_view varName) const {
  return entries.find(KeyView{object, className, varName}) != entries.end();
}

std::optional<Value> DataStore::Read(ObjectId object, std::string_view className, std::string_view varName) const {
  const auto found = entries.find(KeyView{object, className, varName});
  if (found == entries.end()) {
    return std::nullopt;
  }
  return found->second;
}

void DataStore::Write(ObjectId object, std::string_view className, std::string_view varName, Value value) {
  const auto found = entries.find(KeyView{object, className, varName});
  if (found != entries.end()) {
    found->second = std::move(value);
    return;
  }
  // Only a new entry copies the two names into strings of its own.
  entries.emplace(Key{object, std::string(className), std::string(varName)}, std::move(value));
}

}  // namespace memory_engine
