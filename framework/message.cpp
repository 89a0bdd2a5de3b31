#include "framework/message.h"

HRESULT COM_CALL sPersistent::QueryInterface(const GUID& iid, void** out) {
  if (SameGuid(iid, IID_IUnknown)) {
    *out = this;  // no reference: the record is not counted
    return S_OK;
  }
  *out = nullptr;
  return E_NOINTERFACE;
}
