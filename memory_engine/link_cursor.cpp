/*
 * Walks a private copy of the matching links by index, while asking the live link table which of
 * them still exist. Advance steps the index and then passes over ids the table no longer finds, so
 * the reads only have to guard against standing past the end, where they log a problem and give
 * back a failure value. References are counted here, and the core's count of live cursors follows
 * construction and destruction.
 */
#include "memory_engine/link_cursor.h"

#include "memory_engine/core.h"
#include "memory_engine/results.h"

namespace memory_engine {

LinkCursor::LinkCursor(Core& core, std::vector<StoredLink> snapshot) : core(core), snapshot(std::move(snapshot)) {
  ++core.liveCursors;
}

LinkCursor::~LinkCursor() { --core.liveCursors; }

HRESULT COM_CALL LinkCursor::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown)) {
    *out = static_cast<ILinkCursor*>(this);
    AddRef();
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}

ULONG COM_CALL LinkCursor::AddRef() {
  core.calls.Record("ILinkCursor::AddRef");
  return ++refs;
}

ULONG COM_CALL LinkCursor::Release() {
  core.calls.Record("ILinkCursor::Release");
  if (--refs == 0) {
    delete this;
    // The object is gone after the delete, so the answer is a literal rather than a read of refs.
    return 0;
  }
  return refs;
}

bool LinkCursor::MisusedPastEnd(const char* operation) {
  if (!PastEnd()) {
    return false;
  }
  core.Problem(std::string("ILinkCursor::") + operation + " past the end of the walk");
  return true;
}

std::int32_t COM_CALL LinkCursor::AtEnd() {
  core.calls.Record("ILinkCursor::AtEnd");
  return PastEnd() ? 1 : 0;
}

HRESULT COM_CALL LinkCursor::CurrentLink(sLinkRecord* record) {
  core.calls.Record("ILinkCursor::CurrentLink");
  if (MisusedPastEnd("CurrentLink")) {
    return kEngineFailure;
  }
  *record = RecordOf(snapshot[position]);
  if (core.recordsWithoutSource) {
    record->source = 0;
  }
  if (core.recordsWithoutDest) {
    record->dest = 0;
  }
  return S_OK;
}

LinkId COM_CALL LinkCursor::CurrentId() {
  core.calls.Record("ILinkCursor::CurrentId");
  return MisusedPastEnd("CurrentId") ? 0 : snapshot[position].id;
}

const void* COM_CALL LinkCursor::CurrentData() {
  core.calls.Record("ILinkCursor::CurrentData");
  if (MisusedPastEnd("CurrentData")) {
    return nullptr;
  }
  // The payload comes from the live table, unlike the id and record, which come from the snapshot;
  // a current link destroyed during the walk therefore has null data.
  const StoredLink* link = core.links.Find(snapshot[position].id);
  return link != nullptr && link->data ? link->data->c_str() : nullptr;
}

HRESULT COM_CALL LinkCursor::Advance() {
  core.calls.Record("ILinkCursor::Advance");
  if (MisusedPastEnd("Advance")) {
    return kEngineFailure;
  }
  ++position;
  // With ids 3, 5 and 8 in the snapshot and 5 destroyed, advancing from 3 moves position to 1 and
  // this call moves it on to 2.
  SkipDestroyed();
  return S_OK;
}

void LinkCursor::SkipDestroyed() {
  while (!PastEnd() && core.links.Find(snapshot[position].id) == nullptr) {
    ++position;
  }
}

}  // namespace memory_engine
