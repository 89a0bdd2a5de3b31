// ILinkSrv and ILinkToolsSrv.
#include <string>

#include "memory_engine/core.h"
#include "memory_engine/results.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

HRESULT COM_CALL LinkService::CreateLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) {
  core.calls.Record("ILinkSrv::CreateLink", {flavor, from, to});
  // The check has to come before the assignment below, which overwrites the value the caller
  // preset.
  core.ExpectPreset(*out == 0, "ILinkSrv::CreateLink");
  *out = core.CreateLink(flavor, from, to, std::nullopt);
  // Id 0 is never issued by the link table, so it can stand for a link that was not made.
  return *out != 0 ? S_OK : kEngineFailure;
}

HRESULT COM_CALL LinkService::DestroyLink(LinkId link) {
  core.calls.Record("ILinkSrv::DestroyLink", {link});
  return core.DestroyLink(link) ? S_OK : kEngineFailure;
}

HRESULT COM_CALL LinkService::ListLinks(ILinkCursor** out, std::int32_t flavor, ObjectId from, ObjectId to) {
  core.calls.Record("ILinkSrv::ListLinks", {flavor, from, to});
  core.ExpectPreset(*out == nullptr, "ILinkSrv::ListLinks");
  *out = core.nullCursors ? nullptr : core.OpenCursor(flavor, from, to);
  // Success is answered even when the cursor is null, so the result code alone does not tell a
  // caller that there is something to walk.
  return S_OK;
}

HRESULT COM_CALL LinkService::FindLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) {
  core.calls.Record("ILinkSrv::FindLink", {flavor, from, to});
  core.ExpectPreset(*out == 0, "ILinkSrv::FindLink");
  // Matching gives ids in ascending order, so the front one is the lowest. An empty result is told
  // apart from a failure by its own code, with the id set to 0.
  const auto found = core.links.Matching(flavor, from, to);
  *out = found.empty() ? 0 : found.front();
  return found.empty() ? kNothingDone : S_OK;
}

std::int32_t COM_CALL LinkService::SendAlongLinks(const ObjectId* from, const char* message, std::int32_t flavor,
                                                  const cScrValue* data) {
  core.calls.Record("ILinkSrv::SendAlongLinks", {*from, flavor}, {TextOf(message)});
  if (data == nullptr) {
    core.Problem("ILinkSrv::SendAlongLinks: null data");
  }
  // Null data is logged above but does not stop the sending: the messages then carry a default
  // Value.
  return core.SendAlongLinks(*from, message, flavor, data != nullptr ? FromScrValue(*data) : Value{});
}

std::int32_t COM_CALL LinkToolsService::FlavorId(const char* name) {
  core.calls.Record("ILinkToolsSrv::FlavorId", {}, {TextOf(name)});
  const std::int32_t id = core.links.FlavorId(TextOf(name));
  // The 0 is still returned after the problem is logged. Passed on to a query it would match every
  // flavor, which is why an unknown name is worth recording.
  if (id == 0) {
    core.Problem("ILinkToolsSrv::FlavorId: unknown flavor " + (name != nullptr ? std::string(name) : "(null)"));
  }
  return id;
}

HRESULT COM_CALL LinkToolsService::ReadLink(LinkId link, sLinkRecord* out) {
  core.calls.Record("ILinkToolsSrv::ReadLink", {link});
  const StoredLink* found = core.links.Find(link);
  // A destroyed id and one never issued both end here, and the caller's record is left untouched.
  if (found == nullptr) {
    return kEngineFailure;
  }
  *out = RecordOf(*found);
  return S_OK;
}

}  // namespace memory_engine
