/*
 * Looks services up by a linear search over the entries and answers their object, name or
 * reference count. A withdrawn service stays in the list, so its name and references can still be
 * read while Find answers null.
 */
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

IUnknown* ServiceRegistry::Find(const GUID& iid, Reached reached) {
  // FindEntry is const, but the entry's countdown changes below.
  auto* entry = const_cast<Entry*>(FindEntry(iid));
  // A request by the wrong route leaves the countdown untouched.
  if (entry == nullptr || entry->reached != reached) {
    return nullptr;
  }
  // With answersFirst 2, two requests lower the count to 1 and 0; the third lands here and gets
  // null.
  if (entry->answersLeft == 0) {
    entry->withdrawn = true;
    entry->answersLeft = -1;
  } else if (entry->answersLeft > 0) {
    --entry->answersLeft;
  }
  return entry->withdrawn ? nullptr : entry->object;
}

std::string ServiceRegistry::NameOf(const GUID& iid) const {
  const Entry* entry = FindEntry(iid);
  return entry != nullptr ? entry->counter->Name() : "unknown";
}

void ServiceRegistry::SetWithdrawn(const GUID& iid, bool withdrawn, std::int32_t answersFirst) {
  for (Entry& entry : entries) {
    if (SameGuid(entry.iid, iid)) {
      const bool waits = withdrawn && answersFirst > 0;
      entry.withdrawn = withdrawn && !waits;
      entry.answersLeft = waits ? answersFirst : -1;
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
