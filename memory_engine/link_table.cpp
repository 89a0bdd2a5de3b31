#include "memory_engine/link_table.h"

#include "framework/text.h"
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

LinkId LinkTable::Create(std::int32_t flavor, ObjectId source, ObjectId dest, std::optional<std::string> data) {
  const LinkId id = nextLink++;
  links[id] = StoredLink{id, flavor, source, dest, std::move(data)};
  return id;
}

std::optional<StoredLink> LinkTable::Destroy(LinkId id) {
  const auto found = links.find(id);
  if (found == links.end()) {
    return std::nullopt;
  }
  StoredLink removed = std::move(found->second);
  links.erase(found);
  return removed;
}

const StoredLink* LinkTable::Find(LinkId id) const {
  const auto found = links.find(id);
  return found != links.end() ? &found->second : nullptr;
}

std::vector<LinkId> LinkTable::Matching(std::int32_t flavor, ObjectId source, ObjectId dest) const {
  std::vector<LinkId> ids;
  for (const auto& [id, link] : links) {
    if ((flavor == 0 || link.flavor == flavor) && (source == 0 || link.source == source) &&
        (dest == 0 || link.dest == dest)) {
      ids.push_back(id);
    }
  }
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
