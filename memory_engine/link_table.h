// Links between objects and the table of flavor names. Plain state; the
// engine core logs and notifies around changes.
#pragma once

#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services.h"

namespace memory_engine {

struct StoredLink {
  LinkId id = 0;
  std::int32_t flavor = 0;
  ObjectId source = 0;
  ObjectId dest = 0;
  std::optional<std::string> data;
};

class LinkTable {
public:
  LinkTable();

  std::int32_t FlavorId(const std::string& name) const;  // 0 when unknown
  std::int32_t DefineFlavor(const std::string& name);
  std::string FlavorName(std::int32_t flavor) const;  // "" when unknown
  bool KnownFlavor(std::int32_t flavor) const;

  LinkId Create(std::int32_t flavor, ObjectId source, ObjectId dest, std::optional<std::string> data);
  // The removed link, or nothing when there was none of that id.
  std::optional<StoredLink> Destroy(LinkId id);
  const StoredLink* Find(LinkId id) const;
  // Ids of the links that match (0 in any argument: any), in id order. An
  // object narrows the search to its own links.
  std::vector<LinkId> Matching(std::int32_t flavor, ObjectId source, ObjectId dest) const;

private:
  // Each link is in two lists in id order: the links of its (source, flavor)
  // and those of its (destination, flavor). Neighbours are link ids, 0 none.
  struct Neighbours {
    LinkId previous = 0;
    LinkId next = 0;
  };
  struct Slot {
    StoredLink link;  // flavor 0: destroyed
    Neighbours bySource;
    Neighbours byDest;
  };
  struct Ends {
    LinkId first = 0;
    LinkId last = 0;
  };
  using Index = boost::unordered_flat_map<std::uint64_t, Ends>;
  using Side = Neighbours Slot::*;

  static std::uint64_t KeyOf(ObjectId object, std::int32_t flavor);
  // The slot of an id that was issued.
  Slot& At(LinkId id) { return slots[static_cast<std::size_t>(id) - 1]; }
  const Slot& At(LinkId id) const { return slots[static_cast<std::size_t>(id) - 1]; }
  // Null for an id never issued.
  const Slot* SlotOf(LinkId id) const;
  void Append(Index& index, Side side, std::uint64_t key, LinkId id);
  void Unlink(Index& index, Side side, std::uint64_t key, LinkId id);
  // Appends the ids of one list whose destination is dest (0: any).
  void Collect(const Index& index, Side side, std::uint64_t key, ObjectId dest, std::vector<LinkId>& ids) const;

  std::vector<std::string> flavorNames;  // flavor id n is entry n - 1
  std::vector<Slot> slots;               // link id n is slot n - 1; ids are never reused
  Index bySource;
  Index byDest;
};

// The record a link service hands out.
sLinkRecord RecordOf(const StoredLink& link);

}  // namespace memory_engine
