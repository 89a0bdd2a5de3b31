/*
 * Keeps names and ids packed in one byte string and finds them through hashes of the folded names.
 * Add writes a head and the folded letters at the end and files the starting offset under the
 * hash. Find goes from the hash to an offset and has IdIfNamed confirm the name, because different
 * names can share a hash.
 */
#include "memory_engine/name_index.h"

#include <cstring>

#include "framework/text.h"

namespace memory_engine {

namespace {

char Folded(char c) { return static_cast<char>(AsciiLower(static_cast<unsigned char>(c))); }

}  // namespace

ObjectId NameIndex::IdIfNamed(std::uint32_t record, const std::string& name) const {
  // Copied out rather than read in place: after a three-letter name the next head starts at an odd
  // offset.
  RecordHead head{};
  std::memcpy(&head, records.data() + record, sizeof head);
  // Equal lengths also keep the loop below inside this record's letters.
  if (head.length != name.size()) {
    return 0;
  }
  const char* folded = records.data() + record + sizeof head;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Folded(name[i]) != folded[i]) {
      return 0;
    }
  }
  // Since 0 means no match, an object stored with id 0 could not be found.
  return head.id;
}

void NameIndex::Add(const std::string& name, ObjectId id) {
  // Taken before the append, so it is the offset where the new head will start.
  const auto record = static_cast<std::uint32_t>(records.size());
  const RecordHead head{id, static_cast<std::uint32_t>(name.size())};
  records.append(reinterpret_cast<const char*>(&head), sizeof head);
  for (const char c : name) {
    records.push_back(Folded(c));
  }
  // The hash stops at an embedded NUL; the comparison does not.
  slots.Add(FoldedHash(name.c_str()), record);
}

ObjectId NameIndex::Find(const std::string& name) const {
  ObjectId id = 0;
  slots.Find(FoldedHash(name.c_str()), [&](std::uint32_t record) {
    id = IdIfNamed(record, name);
    return id != 0;
  });
  return id;
}

}  // namespace memory_engine
