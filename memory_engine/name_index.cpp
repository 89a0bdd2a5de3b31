#include "memory_engine/name_index.h"

#include <cstring>

#include "framework/text.h"

namespace memory_engine {

namespace {

constexpr std::size_t kFirstSlots = 16;
// Spreads the hash over the high bits that pick the slot.
constexpr std::uint32_t kFibonacci = 2654435769U;

char Folded(char c) { return static_cast<char>(AsciiLower(static_cast<unsigned char>(c))); }

}  // namespace

std::size_t NameIndex::Home(std::uint32_t hash) const { return static_cast<std::size_t>((hash * kFibonacci) >> shift); }

ObjectId NameIndex::IdIfNamed(std::uint32_t record, const std::string& name) const {
  RecordHead head{};
  std::memcpy(&head, records.data() + record, sizeof head);
  if (head.length != name.size()) {
    return 0;
  }
  const char* folded = records.data() + record + sizeof head;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Folded(name[i]) != folded[i]) {
      return 0;
    }
  }
  return head.id;
}

void NameIndex::Place(Slot slot) {
  const std::size_t mask = slots.size() - 1;
  std::size_t at = Home(slot.hash);
  while (slots[at].record != kNoRecord) {
    at = (at + 1) & mask;
  }
  slots[at] = slot;
}

void NameIndex::Grow() {
  std::vector<Slot> old(slots.empty() ? kFirstSlots : slots.size() * 2, Slot{0, kNoRecord});
  old.swap(slots);
  shift = 32;
  for (std::size_t size = slots.size(); size > 1; size /= 2) {
    --shift;
  }
  for (const Slot& slot : old) {
    if (slot.record != kNoRecord) {
      Place(slot);
    }
  }
}

void NameIndex::Add(const std::string& name, ObjectId id) {
  if ((used + 1) * 4 > slots.size() * 3) {
    Grow();
  }
  const auto record = static_cast<std::uint32_t>(records.size());
  const RecordHead head{id, static_cast<std::uint32_t>(name.size())};
  records.append(reinterpret_cast<const char*>(&head), sizeof head);
  for (const char c : name) {
    records.push_back(Folded(c));
  }
  // The hash stops at an embedded NUL; the comparison does not.
  Place(Slot{FoldedHash(name.c_str()), record});
  ++used;
}

ObjectId NameIndex::Find(const std::string& name) const {
  if (slots.empty()) {
    return 0;
  }
  const std::uint32_t hash = FoldedHash(name.c_str());
  const std::size_t mask = slots.size() - 1;
  for (std::size_t at = Home(hash); slots[at].record != kNoRecord; at = (at + 1) & mask) {
    if (slots[at].hash == hash) {
      const ObjectId id = IdIfNamed(slots[at].record, name);
      if (id != 0) {
        return id;
      }
    }
  }
  return 0;
}

}  // namespace memory_engine
