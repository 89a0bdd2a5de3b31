// Which services the engine answers, by identifier, and which a test has
// withdrawn.
#pragma once

#include <string>
#include <vector>

#include "memory_engine/counted_object.h"

namespace memory_engine {

enum class Reached { ByQueryService, ByQueryInterface };

class ServiceRegistry {
public:
  template <class Service>
  void Add(Service& service, Reached reached) {
    entries.push_back(Entry{&service, &service.Counter(), service.Iid(), reached, false, -1});
  }
  // The service's IUnknown when it is offered that way and not withdrawn.
  // Each answer counts against a withdrawal that waits for some.
  IUnknown* Find(const GUID& iid, Reached reached);
  // The name of the service with that identifier, or "unknown".
  std::string NameOf(const GUID& iid) const;
  // Withdrawn after answering `answersFirst` more requests (0: at once).
  // Throws std::invalid_argument for an identifier the engine does not have.
  void SetWithdrawn(const GUID& iid, bool withdrawn, std::int32_t answersFirst = 0);
  std::int32_t RefsOf(const GUID& iid) const;
  std::int32_t Outstanding() const;

private:
  struct Entry {
    IUnknown* object;
    RefCounter* counter;
    GUID iid;
    Reached reached;
    bool withdrawn;
    std::int32_t answersLeft;  // before a pending withdrawal; -1: none pending
  };
  const Entry* FindEntry(const GUID& iid) const;

  std::vector<Entry> entries;
};

}  // namespace memory_engine
