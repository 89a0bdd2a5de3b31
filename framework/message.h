// The message record that crosses between the engine and the scripts, and the
// message kinds whose extra fields the module reads.
#pragma once

#include <cstdint>

#include "engine/com.h"
#include "engine/interface_ids.h"
#include "framework/value.h"

// The persistent-object part of a message. Messages are not reference
// counted: they live as long as whoever built them keeps them.
struct sPersistent : IUnknown {
  std::uint32_t hostWord1 = 0;
  std::uint32_t hostWord2 = 0;

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override {
    if (SameGuid(iid, IID_IUnknown)) {
      *out = this;  // no reference: the record is not counted
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG COM_CALL AddRef() override { return 1; }
  ULONG COM_CALL Release() override { return 1; }
  virtual std::uint32_t COM_CALL GetHostWord2() { return hostWord2; }
  virtual std::uint32_t COM_CALL GetHostWord1() { return hostWord1; }
};

struct sScrMsg : sPersistent {
  std::int32_t sender = 0;
  std::int32_t receiver = 0;
  const char* messageName = nullptr;
  std::int32_t time = 0;
  std::uint32_t flags = 0;
  cScrValue data1 = EmptyValue();
  cScrValue data2 = EmptyValue();
  cScrValue data3 = EmptyValue();

  sScrMsg() = default;
  sScrMsg(std::int32_t from, std::int32_t to, const char* name) : sender(from), receiver(to), messageName(name) {}
};

struct sSimMsg : sScrMsg {
  std::int32_t starting = 0;
};

struct sScrTimerMsg : sScrMsg {
  const char* timerName = nullptr;
};

struct sScrPtrQueryMsg : sScrMsg {
  const char* queriedName = nullptr;
  void** resultSlot = nullptr;
};

struct sContainedScrMsg : sScrMsg {
  std::int32_t event = 0;
  std::int32_t container = 0;
};
