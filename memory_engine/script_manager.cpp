/*
 * Answers the module's calls to its host by logging them and passing them on to the core's
 * registry, timers, store and message delivery. Engine values cross the border here: incoming
 * cScrValues become Values, and stored Values go out as blocks from the core's allocator. Odd
 * arguments such as an unknown timer handle are reported as problems, and the call then carries
 * on.
 */
#include "memory_engine/script_manager.h"

#include <string>

#include "framework/data_tag.h"
#include "framework/message.h"
#include "memory_engine/core.h"
#include "memory_engine/results.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

HRESULT COM_CALL ScriptManager::QueryInterface(const GUID& iid, void** out) {
  core.calls.Record("IScriptHost::QueryInterface", {}, {core.registry.NameOf(iid)});
  // Answered before the registry is asked, so IUnknown gives this object and not a service.
  if (SameGuid(iid, IID_IUnknown)) {
    *out = static_cast<IScriptHost*>(this);
    AddRef();
    return S_OK;
  }
  // The registry is told which way the caller came, so it can treat an id differently here than in
  // QueryService.
  if (IUnknown* service = core.registry.Find(iid, Reached::ByQueryInterface)) {
    service->AddRef();
    *out = service;
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

IUnknown* COM_CALL ScriptManager::QueryService(const GUID& iid) {
  core.calls.Record("IScriptHost::QueryService", {}, {core.registry.NameOf(iid)});
  IUnknown* service = core.registry.Find(iid, Reached::ByQueryService);
  if (service != nullptr) {
    // The returned pointer carries a reference that the caller has to release. An unknown id gives
    // null, with nothing counted.
    service->AddRef();
  }
  return service;
}

HRESULT COM_CALL ScriptManager::DeliverMessage(sScrMsg* message, cScrValue* reply) {
  // The message is read for the log before delivery, so it must not be null.
  core.calls.Record("IScriptHost::DeliverMessage", {message->sender, message->receiver},
                    {TextOf(message->messageName)});
  // The reply pointer goes on as it came, and S_OK is returned however the delivery turns out.
  core.Deliver(*message, reply);
  return S_OK;
}

HRESULT COM_CALL ScriptManager::CancelTimer(std::int32_t timer) {
  core.calls.Record("IScriptHost::CancelTimer", {timer});
  // A spent handle is fine (the scripts cancel what may have fired); one never
  // issued is not.
  if (!core.timers.Issued(timer)) {
    core.Problem("IScriptHost::CancelTimer: handle " + std::to_string(timer) + " never issued");
  }
  // Reached for a handle that was never issued as well; the report above does not end the call.
  core.CancelTimer(timer);
  return S_OK;
}

std::int32_t COM_CALL ScriptManager::ScheduleMessage(std::int32_t receiver, const char* name, std::int32_t delayMs,
                                                     std::int32_t repeat, const cScrValue* data) {
  core.calls.Record("IScriptHost::ScheduleMessage", {receiver, delayMs, repeat}, {TextOf(name)});
  // Values other than 0 and 1 are reported but still used: 2 schedules a repeating message, since
  // the call below tests for nonzero.
  if (repeat != 0 && repeat != 1) {
    core.Problem("IScriptHost::ScheduleMessage: repeat flag " + std::to_string(repeat));
  }
  if (data == nullptr) {
    core.Problem("IScriptHost::ScheduleMessage: null data");
  }
  // Null data was reported above and is replaced by a default Value, so the message is scheduled
  // all the same.
  return core.Schedule(receiver, TextOf(name), delayMs, repeat != 0, data != nullptr ? FromScrValue(*data) : Value{});
}

std::int32_t COM_CALL ScriptManager::HasDatum(const sScrDataTag* tag) {
  core.calls.Record("IScriptHost::HasDatum", {tag->objectId}, {TextOrEmpty(tag->className), TextOrEmpty(tag->varName)});
  // The tag's object, class and variable names together form the key, here and in ReadDatum and
  // WriteDatum.
  return core.store.Has(tag->objectId, TextOrEmpty(tag->className), TextOrEmpty(tag->varName)) ? 1 : 0;
}

HRESULT COM_CALL ScriptManager::ReadDatum(const sScrDataTag* tag, cScrValue* out) {
  core.calls.Record("IScriptHost::ReadDatum", {tag->objectId},
                    {TextOrEmpty(tag->className), TextOrEmpty(tag->varName)});
  core.ExpectPreset(IsPresetZero(*out) || IsPresetEmpty(*out), "IScriptHost::ReadDatum");
  const auto stored = core.store.Read(tag->objectId, TextOrEmpty(tag->className), TextOrEmpty(tag->varName));
  if (!stored) {
    // Still a success code, and *out keeps its preset, so the caller can tell a missing datum by
    // the result.
    return kNothingDone;
  }
  // An out value: whatever it held is the caller's, the copy replaces it.
  *out = ToScrValue(*stored, core.allocator);
  return S_OK;
}

HRESULT COM_CALL ScriptManager::WriteDatum(const sScrDataTag* tag, const cScrValue* value) {
  core.calls.Record("IScriptHost::WriteDatum", {tag->objectId},
                    {TextOrEmpty(tag->className), TextOrEmpty(tag->varName)});
  // Neither the tag nor the value may be null; both are read without a check.
  core.store.Write(tag->objectId, TextOrEmpty(tag->className), TextOrEmpty(tag->varName), FromScrValue(*value));
  return S_OK;
}

}  // namespace memory_engine
