// The engine's script manager, its allocator and its debug output, as the
// module calls them. Positions count QueryInterface as 0.
#pragma once

#include <cstddef>

#include "engine/com.h"
#include "engine/interface_ids.h"

struct sScrMsg;
struct cScrValue;
struct sScrDataTag;

// The COM IMalloc layout. Blocks inside values that cross to the engine, and
// the texts the engine hands out, come from and go back to this allocator.
struct IMalloc : IUnknown {
  virtual void* COM_CALL Alloc(std::size_t size) = 0;                 // 3
  virtual void* COM_CALL Realloc(void* block, std::size_t size) = 0;  // 4
  virtual void COM_CALL Free(void* block) = 0;                        // 5
  virtual std::size_t COM_CALL GetSize(void* block) = 0;              // 6
  virtual int COM_CALL DidAlloc(void* block) = 0;                     // 7
  virtual void COM_CALL HeapMinimize() = 0;                           // 8

protected:
  ~IMalloc() = default;
};

struct IScriptHost : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  ENGINE_RESERVED_SLOT(7)
  ENGINE_RESERVED_SLOT(8)
  ENGINE_RESERVED_SLOT(9)
  ENGINE_RESERVED_SLOT(10)
  ENGINE_RESERVED_SLOT(11)
  // 12: a referenced service, or null when the engine has none.
  virtual IUnknown* COM_CALL QueryService(const GUID& iid) = 0;
  ENGINE_RESERVED_SLOT(13)
  ENGINE_RESERVED_SLOT(14)
  ENGINE_RESERVED_SLOT(15)
  ENGINE_RESERVED_SLOT(16)
  ENGINE_RESERVED_SLOT(17)
  ENGINE_RESERVED_SLOT(18)
  ENGINE_RESERVED_SLOT(19)
  ENGINE_RESERVED_SLOT(20)
  // 21: delivered to the receiver before the call returns.
  virtual HRESULT COM_CALL DeliverMessage(sScrMsg* message, cScrValue* reply) = 0;
  // 22
  virtual HRESULT COM_CALL CancelTimer(std::int32_t timer) = 0;
  ENGINE_RESERVED_SLOT(23)
  ENGINE_RESERVED_SLOT(24)
  ENGINE_RESERVED_SLOT(25)
  ENGINE_RESERVED_SLOT(26)
  ENGINE_RESERVED_SLOT(27)
  // 28: answers a nonzero handle; repeat 0 delivers once, 1 every delay.
  virtual std::int32_t COM_CALL ScheduleMessage(std::int32_t receiver, const char* name, std::int32_t delayMs,
                                                std::int32_t repeat, const cScrValue* data) = 0;
  // 29..31: the per-object data store.
  virtual std::int32_t COM_CALL HasDatum(const sScrDataTag* tag) = 0;
  virtual HRESULT COM_CALL ReadDatum(const sScrDataTag* tag, cScrValue* out) = 0;
  virtual HRESULT COM_CALL WriteDatum(const sScrDataTag* tag, const cScrValue* value) = 0;

protected:
  ~IScriptHost() = default;
};

struct IDebugPrintSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  // 5: shows eight text parts one after the other as one line; each part is
  // passed as the address of a variable holding the text pointer.
  virtual HRESULT COM_CALL Print(const char* const* p1, const char* const* p2, const char* const* p3,
                                 const char* const* p4, const char* const* p5, const char* const* p6,
                                 const char* const* p7, const char* const* p8) = 0;

protected:
  ~IDebugPrintSrv() = default;
};
