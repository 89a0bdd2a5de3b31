/*
 * Keeps links in a vector indexed by id and threads each one through two doubly linked lists, one
 * per source and flavor, one per destination and flavor, so a query by object walks just that
 * object's links. Create appends to both lists and Destroy unlinks from both, so the two indexes
 * must change together. A destroyed link leaves a slot with flavor 0, which Find and the full scan
 * in Matching pass over.
 */
#include "memory_engine/link_table.h"

#include <algorithm>

#include "engine/ascii_case.h"
#include "memory_engine/memory_engine.h"

namespace memory_engine {

LinkTable::LinkTable() {
  for (const char* name : kStandardFlavors) {
    DefineFlavor(name);
  }
}

std::int32_t LinkTable::FlavorId(const std::string& name) const {
  for (std::size_t i = 0; i < flavorNames.size(); ++i) {
    if (EqualNoCase(flavorNames[i].c_str(), name.c_str())) {
      // Ids start at 1, which leaves 0 free to mean unknown here and any flavor in Matching.
      return static_cast<std::int32_t>(i + 1);
    }
  }
  return 0;
}

std::int32_t LinkTable::DefineFlavor(const std::string& name) {
  const std::int32_t known = FlavorId(name);
  if (known != 0) {
    return known;
  }
  flavorNames.push_back(name);
  return static_cast<std::int32_t>(flavorNames.size());
}

bool LinkTable::KnownFlavor(std::int32_t flavor) const {
  return flavor > 0 && static_cast<std::size_t>(flavor) <= flavorNames.size();
}

std::string LinkTable::FlavorName(std::int32_t flavor) const {
  return KnownFlavor(flavor) ? flavorNames[static_cast<std::size_t>(flavor) - 1] : std::string();
}

// Packs the object into the high 32 bits and the flavor into the low 32: object 5 with flavor 2
// gives 0x0000000500000002.
std::uint64_t LinkTable::KeyOf(ObjectId object, std::int32_t flavor) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(object)) << 32U) | static_cast<std::uint32_t>(flavor);
}

const LinkTable::Slot* LinkTable::SlotOf(LinkId id) const {
  return id > 0 && static_cast<std::size_t>(id) <= slots.size() ? &At(id) : nullptr;
}

// A new id is the highest so far, so adding at the tail keeps the list in id order without
// sorting.
void LinkTable::Append(Index& index, Side side, std::uint64_t key, LinkId id) {
  Ends& ends = index[key];
  (At(id).*side).previous = ends.last;
  if (ends.last != 0) {
    (At(ends.last).*side).next = id;
  } else {
    ends.first = id;
  }
  ends.last = id;
}

void LinkTable::Unlink(Index& index, Side side, std::uint64_t key, LinkId id) {
  const auto found = index.find(key);
  Ends& ends = found->second;
  // Where a neighbour is missing, the list's own end is updated instead: removing 4 from 2, 4, 7
  // joins 2 and 7, while removing 2 makes 4 the first.
  const Neighbours around = At(id).*side;
  (around.previous != 0 ? (At(around.previous).*side).next : ends.first) = around.next;
  (around.next != 0 ? (At(around.next).*side).previous : ends.last) = around.previous;
  // The first id is 0 only once the list is empty; its key then goes too.
  if (ends.first == 0) {
    index.erase(found);
  }
}

LinkId LinkTable::Create(std::int32_t flavor, ObjectId source, ObjectId dest, std::optional<std::string> data) {
  const auto id = static_cast<LinkId>(slots.size() + 1);
  // The slot has to exist before Append, which reaches it through At.
  slots.push_back(Slot{StoredLink{id, flavor, source, dest, std::move(data)}, {}, {}});
  Append(bySource, &Slot::bySource, KeyOf(source, flavor), id);
  Append(byDest, &Slot::byDest, KeyOf(dest, flavor), id);
  return id;
}

std::optional<StoredLink> LinkTable::Destroy(LinkId id) {
  if (Find(id) == nullptr) {
    return std::nullopt;
  }
  Slot& slot = At(id);
  const StoredLink& link = slot.link;
  // Both keys are read from the slot itself, so unlinking comes before the move and the reset.
  Unlink(bySource, &Slot::bySource, KeyOf(link.source, link.flavor), id);
  Unlink(byDest, &Slot::byDest, KeyOf(link.dest, link.flavor), id);
  StoredLink removed = std::move(slot.link);
  slot = Slot{};
  return removed;
}

const StoredLink* LinkTable::Find(LinkId id) const {
  const Slot* slot = SlotOf(id);
  return slot != nullptr && slot->link.flavor != 0 ? &slot->link : nullptr;
}

void LinkTable::Collect(const Index& index, Side side, std::uint64_t key, ObjectId dest,
                        std::vector<LinkId>& ids) const {
  const auto found = index.find(key);
  if (found == index.end()) {
    return;
  }
  for (LinkId id = found->second.first; id != 0; id = (At(id).*side).next) {
    if (dest == 0 || At(id).link.dest == dest) {
      ids.push_back(id);
    }
  }
}

std::vector<LinkId> LinkTable::Matching(std::int32_t flavor, ObjectId source, ObjectId dest) const {
  std::vector<LinkId> ids;
  if (source == 0 && dest == 0) {
    // Slots lie in id order, so this scan needs no sort.
    for (const Slot& slot : slots) {
      if (slot.link.flavor != 0 && (flavor == 0 || slot.link.flavor == flavor)) {
        ids.push_back(slot.link.id);
      }
    }
    return ids;
  }
  const bool fromSource = source != 0;
  const Index& index = fromSource ? bySource : byDest;
  const Side side = fromSource ? &Slot::bySource : &Slot::byDest;
  const ObjectId object = fromSource ? source : dest;
  // Walking a source's list, the destination (if any) filters it.
  const ObjectId filter = fromSource ? dest : 0;
  if (flavor != 0) {
    Collect(index, side, KeyOf(object, flavor), filter, ids);
    return ids;
  }
  // Any flavor: one list per flavor, merged into id order.
  for (std::size_t known = 1; known <= flavorNames.size(); ++known) {
    Collect(index, side, KeyOf(object, static_cast<std::int32_t>(known)), filter, ids);
  }
  // The lists arrive one flavor after another, as in 1, 4 and then 2. A link has one flavor, so no
  // id appears twice.
  std::sort(ids.begin(), ids.end());
  return ids;
}

sLinkRecord RecordOf(const StoredLink& link) {
  sLinkRecord record{};
  record.source = link.source;
  record.dest = link.dest;
  record.flavor = static_cast<std::int16_t>(link.flavor);
  return record;
}

}  // namespace memory_engine
