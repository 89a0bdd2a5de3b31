// Links between objects and the table of flavor names. Plain state; the
// engine core logs and notifies around changes.
#pragma once

#include <map>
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
  // Ids of the links that match (0 in any argument: any), in id order.
  std::vector<LinkId> Matching(std::int32_t flavor, ObjectId source, ObjectId dest) const;

private:
  std::vector<std::string> flavorNames;  // flavor id n is entry n - 1
  std::map<LinkId, StoredLink> links;
  LinkId nextLink = 1;
};

// The record a link service hands out.
sLinkRecord RecordOf(const StoredLink& link);

}  // namespace memory_engine
