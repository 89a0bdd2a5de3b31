#include "memory_engine/service_registry.h"

#include <stdexcept>

namespace memory_engine {

const ServiceRegistry::Entry* ServiceRegistry::FindEntry(const GUID& iid) const {
  for (const Entry& entry : entries) {
    if (SameGuid(entry.iid, iid)) {
      return &entry;
    }
  }
  return nullptr;
}

IUnknown* ServiceRegistry::Find(const GUID& iid, Reached reached) const {
  const Entry* entry = FindEntry(iid);
  return entry != nullptr && entry->reached == reached && !entry->withdrawn ? entry->object : nullptr;
}

std::string ServiceRegistry::NameOf(const GUID& iid) const {
  const Entry* entry = FindEntry(iid);
  return entry != nullptr ? entry->counter->Name() : "unknown";
}

void ServiceRegistry::SetWithdrawn(const GUID& iid, bool withdrawn) {
  for (Entry& entry : entries) {
    if (SameGuid(entry.iid, iid)) {
      entry.withdrawn = withdrawn;
      return;
    }
  }
  throw std::invalid_argument("the engine has no service of that identifier");
}

std::int32_t ServiceRegistry::RefsOf(const GUID& iid) const {
  const Entry* entry = FindEntry(iid);
  return entry != nullptr ? entry->counter->Count() : 0;
}

std::int32_t ServiceRegistry::Outstanding() const {
  std::int32_t total = 0;
  for (const Entry& entry : entries) {
    total += entry.counter->Count();
  }
  return total;
}

}  // namespace memory_engine
