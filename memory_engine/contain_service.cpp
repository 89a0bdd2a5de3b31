/*
 * Logs each containment call with its arguments, then leaves the work to the core. The kind and
 * flag values go no further than the log, and the answer is S_OK even when the core finds nothing
 * to change.
 */
#include "memory_engine/core.h"

namespace memory_engine {

HRESULT COM_CALL ContainService::PutInto(ObjectId item, ObjectId container, std::int32_t kind, std::int32_t flag) {
  core.calls.Record("IContainSrv::PutInto", {item, container, kind, flag});
  core.PutInto(item, container);
  return S_OK;
}

HRESULT COM_CALL ContainService::TakeOut(ObjectId item, ObjectId container) {
  core.calls.Record("IContainSrv::TakeOut", {item, container});
  core.TakeOut(item, container);
  return S_OK;
}

HRESULT COM_CALL ContainService::TransferContents(ObjectId from, ObjectId to, std::int32_t flag) {
  core.calls.Record("IContainSrv::TransferContents", {from, to, flag});
  core.TransferContents(from, to);
  return S_OK;
}

}  // namespace memory_engine
