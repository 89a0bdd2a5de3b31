// A walk over the links that matched when it was opened. Links destroyed
// since are skipped; the link it stands on keeps answering its id and record
// even when destroyed during the walk; links made since are not seen.
#pragma once

#include <vector>

#include "engine/services.h"
#include "memory_engine/link_table.h"

namespace memory_engine {

class Core;

class LinkCursor final : public ILinkCursor {
public:
  // Born holding the one reference handed to the caller.
  LinkCursor(Core& core, std::vector<StoredLink> snapshot);
  LinkCursor(const LinkCursor&) = delete;
  LinkCursor& operator=(const LinkCursor&) = delete;

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override;
  ULONG COM_CALL AddRef() override;
  ULONG COM_CALL Release() override;
  std::int32_t COM_CALL AtEnd() override;
  HRESULT COM_CALL CurrentLink(sLinkRecord* record) override;
  LinkId COM_CALL CurrentId() override;
  const void* COM_CALL CurrentData() override;
  HRESULT COM_CALL Advance() override;

private:
  ~LinkCursor();
  bool PastEnd() const { return position >= snapshot.size(); }
  // Records a read past the end as a problem; answers whether it was one.
  bool MisusedPastEnd(const char* operation);
  void SkipDestroyed();

  Core& core;
  std::vector<StoredLink> snapshot;
  std::size_t position = 0;
  ULONG refs = 1;
};

}  // namespace memory_engine
