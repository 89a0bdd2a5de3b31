// The engine's script manager as the module sees it through g_pHost.
#pragma once

#include "engine/script_host.h"
#include "memory_engine/counted_object.h"

namespace memory_engine {

// Puts a COM face on the Core: the methods hold no data of their own beyond the reference count,
// so state such as timers and stored data is found in the Core.
class ScriptManager final : public IScriptHost {
public:
  explicit ScriptManager(Core& core) : core(core), counter(core, "IScriptHost") {}
  // Not copyable, because references are counted for this one object and a copy would have a count
  // of its own.
  ScriptManager(const ScriptManager&) = delete;
  ScriptManager& operator=(const ScriptManager&) = delete;
  ~ScriptManager() = default;

  // IUnknown gives the manager itself; ITraitManager gives that service.
  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override { return counter.Add(); }
  // Returns what the counter gives and deletes nothing itself, so the object's lifetime rests with
  // its owner.
  ULONG COM_CALL Release() override { return counter.Drop(); }
  IUnknown* COM_CALL QueryService(const GUID& iid) override;
  HRESULT COM_CALL DeliverMessage(sScrMsg* message, cScrValue* reply) override;
  HRESULT COM_CALL CancelTimer(std::int32_t timer) override;
  std::int32_t COM_CALL ScheduleMessage(std::int32_t receiver, const char* name, std::int32_t delayMs,
                                        std::int32_t repeat, const cScrValue* data) override;
  std::int32_t COM_CALL HasDatum(const sScrDataTag* tag) override;
  HRESULT COM_CALL ReadDatum(const sScrDataTag* tag, cScrValue* out) override;
  HRESULT COM_CALL WriteDatum(const sScrDataTag* tag, const cScrValue* value) override;

  // References to the manager alone; those to services handed out are counted by the services.
  std::int32_t OutstandingRefs() const { return counter.Count(); }

private:
  // Held by reference, so the Core must outlive the manager.
  Core& core;
  RefCounter counter;
};

}  // namespace memory_engine
