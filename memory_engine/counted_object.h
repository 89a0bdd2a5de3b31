// Reference counting for the interfaces the engine hands out. The engine's
// own hold is not counted, so a count above zero is a reference the module
// has taken and not yet given back.
#pragma once

#include <cstdint>
#include <string>

#include "engine/com.h"
#include "engine/interface_ids.h"

namespace memory_engine {

class Core;

class RefCounter {
public:
  RefCounter(Core& core, std::string name)
      : core(core), name(std::move(name)), addRefCall(this->name + "::AddRef"), releaseCall(this->name + "::Release") {}
  ULONG Add();
  // Dropping below zero is recorded as a problem and leaves the count at 0.
  ULONG Drop();
  std::int32_t Count() const { return count; }
  const std::string& Name() const { return name; }

private:
  Core& core;
  std::string name;
  // The logged operations, built once.
  std::string addRefCall;
  std::string releaseCall;
  std::int32_t count = 0;
};

// A service object owned by the engine for its whole life.
template <class I>
class ServiceObject : public I {
public:
  ServiceObject(Core& core, const GUID& iid, const char* name) : core(core), iid(iid), counter(core, name) {}
  ServiceObject(const ServiceObject&) = delete;
  ServiceObject& operator=(const ServiceObject&) = delete;
  virtual ~ServiceObject() = default;

  HRESULT COM_CALL QueryInterface(const GUID& asked, void** out) override {
    if (SameGuid(asked, IID_IUnknown) || SameGuid(asked, iid)) {
      *out = static_cast<I*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG COM_CALL AddRef() override { return counter.Add(); }
  ULONG COM_CALL Release() override { return counter.Drop(); }

  const GUID& Iid() const { return iid; }
  RefCounter& Counter() { return counter; }

protected:
  Core& core;

private:
  GUID iid;
  RefCounter counter;
};

}  // namespace memory_engine
