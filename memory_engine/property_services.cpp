// IPropertySrv, ILockSrv, IDoorSrv and IQuestSrv: what the world holds per
// object and per name.
#include "memory_engine/core.h"
#include "memory_engine/results.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

HRESULT COM_CALL PropertyService::ReadProperty(cScrValue* out, ObjectId object, const char* property,
                                               const char* field) {
  core.calls.Record("IPropertySrv::ReadProperty", {object}, {TextOrEmpty(property), TextOrEmpty(field)});
  // Comes before the write below, because it looks at what the caller left in out.
  core.ExpectPreset(IsPresetEmpty(*out) || IsPresetZero(*out), "IPropertySrv::ReadProperty");
  const auto value = core.world.Property(object, TextOrEmpty(property));
  if (!value) {
    return kEngineFailure;
  }
  // An out value: a string goes to the caller as a block it frees.
  *out = ToScrValue(*value, core.allocator);
  return S_OK;
}

// The write goes through the core, while the reads here ask the world directly.
HRESULT COM_CALL PropertyService::WriteProperty(ObjectId object, const char* property, const cScrValue* value) {
  core.calls.Record("IPropertySrv::WriteProperty", {object}, {TextOf(property)});
  core.WriteProperty(object, TextOf(property), FromScrValue(*value));
  return S_OK;
}

// Tells presence, not value: a property that holds 0 still answers 1.
std::int32_t COM_CALL PropertyService::HasProperty(ObjectId object, const char* property) {
  core.calls.Record("IPropertySrv::HasProperty", {object}, {TextOrEmpty(property)});
  return core.world.Property(object, TextOrEmpty(property)) ? 1 : 0;
}

// The id comes by pointer and is read at once for the log, so it must not be null.
std::int32_t COM_CALL LockService::TestLocked(const ObjectId* object) {
  core.calls.Record("ILockSrv::TestLocked", {*object});
  return core.world.Locked(*object) ? 1 : 0;
}

std::int32_t COM_CALL DoorService::ReadDoorState(ObjectId door) {
  core.calls.Record("IDoorSrv::ReadDoorState", {door});
  return core.world.DoorState(door);
}

// An unset variable reads as 0, the same as one set to 0; HasQuestVar tells the two apart.
std::int32_t COM_CALL QuestService::ReadQuestVar(const char* name) {
  core.calls.Record("IQuestSrv::ReadQuestVar", {}, {TextOf(name)});
  return core.world.QuestVar(TextOf(name)).value_or(0);
}

// Answers 1 for a variable set to 0, since only the presence of the optional counts.
std::int32_t COM_CALL QuestService::HasQuestVar(const char* name) {
  core.calls.Record("IQuestSrv::HasQuestVar", {}, {TextOf(name)});
  return core.world.QuestVar(TextOf(name)) ? 1 : 0;
}

}  // namespace memory_engine
