// IObjectSrv and ITraitManager.
#include "memory_engine/core.h"
#include "memory_engine/results.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

HRESULT COM_CALL ObjectService::FindNamed(ObjectId* out, const char* name) {
  core.calls.Record("IObjectSrv::FindNamed", {}, {TextOf(name)});
  // The out value is read before it is written, so the caller must have set it to 0; anything else
  // is handed to ExpectPreset as a failed check.
  core.ExpectPreset(*out == 0, "IObjectSrv::FindNamed");
  *out = core.world.FindNamed(TextOf(name));
  return S_OK;
}

HRESULT COM_CALL ObjectService::AttachMetaproperty(ObjectId object, ObjectId metaproperty) {
  core.calls.Record("IObjectSrv::AttachMetaproperty", {object, metaproperty});
  // Unknown ids end here with a failure, before the core is asked to change anything. The call is
  // already in the log by then.
  if (!core.world.Exists(object) || !core.world.IsMetaproperty(metaproperty)) {
    return kEngineFailure;
  }
  // kNothingDone is 1, which is a success code too, so a caller who needs to know whether
  // something changed must compare with S_OK.
  return core.AttachMetaproperty(object, metaproperty) ? S_OK : kNothingDone;
}

HRESULT COM_CALL ObjectService::DetachMetaproperty(ObjectId object, ObjectId metaproperty) {
  core.calls.Record("IObjectSrv::DetachMetaproperty", {object, metaproperty});
  if (!core.world.Exists(object) || !core.world.IsMetaproperty(metaproperty)) {
    return kEngineFailure;
  }
  // False from the core gives kNothingDone, as when attaching.
  return core.DetachMetaproperty(object, metaproperty) ? S_OK : kNothingDone;
}

HRESULT COM_CALL ObjectService::TestMetaproperty(std::int32_t* out, ObjectId object, ObjectId metaproperty) {
  core.calls.Record("IObjectSrv::TestMetaproperty", {object, metaproperty});
  core.ExpectPreset(*out == 0, "IObjectSrv::TestMetaproperty");
  *out = core.world.HasMetaproperty(object, metaproperty) ? 1 : 0;
  // The result is S_OK for a "no" as well; the answer is in the out value.
  return S_OK;
}

HRESULT COM_CALL ObjectService::DescendsFrom(std::int32_t* out, ObjectId object, ObjectId archetype) {
  core.calls.Record("IObjectSrv::DescendsFrom", {object, archetype});
  core.ExpectPreset(*out == 0, "IObjectSrv::DescendsFrom");
  *out = core.world.DescendsFrom(object, archetype) ? 1 : 0;
  // As with TestMetaproperty, the ids are not checked for existence here.
  return S_OK;
}

ObjectId COM_CALL TraitManager::ArchetypeOf(ObjectId object) {
  core.calls.Record("ITraitManager::ArchetypeOf", {object});
  // The id is the return value itself, so there is no preset to check and no result code.
  return core.world.ArchetypeOf(object);
}

}  // namespace memory_engine
