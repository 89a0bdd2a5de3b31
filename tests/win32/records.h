// The records that cross between the engine and the module, laid out byte for
// byte as the engine reads them: 32-bit little-endian, no padding.
#ifndef TOLVANE_HOST_RECORDS_H
#define TOLVANE_HOST_RECORDS_H

#include <stddef.h>
#include <stdint.h>

#include "com.h"

// The offsets below count on 4-byte pointers; with 8-byte ones, messageName and everything after
// it would move.
_Static_assert(sizeof(void*) == 4, "the host is a 32-bit program");

// These numbers travel in cScrValue.type, so they are part of the record layout and cannot be
// reordered.
enum ValueType { VALUE_EMPTY = 0, VALUE_INT = 1, VALUE_FLOAT = 2, VALUE_STRING = 3, VALUE_VECTOR = 4 };

// The type tells how to read the other word. A negative integer is held as its bit pattern, so -1
// is 0xFFFFFFFF and needs a cast back to int32_t.
typedef struct cScrValue {
  uint32_t value;  // an integer, float bits, or an allocator block for strings and vectors
  int32_t type;
} cScrValue;
_Static_assert(sizeof(cScrValue) == 8, "cScrValue is 8 bytes");
_Static_assert(offsetof(cScrValue, value) == 0, "cScrValue.value at 0");
_Static_assert(offsetof(cScrValue, type) == 4, "cScrValue.type at 4");

// Declared ahead because the record points to its table and the table's functions take the record.
typedef struct sScrMsgVtbl sScrMsgVtbl;

typedef struct sScrMsg {
  const sScrMsgVtbl* vtbl;
  uint32_t hostWord1;
  uint32_t hostWord2;
  int32_t sender;
  int32_t receiver;
  const char* messageName;
  int32_t time;
  uint32_t flags;
  cScrValue data1;
  cScrValue data2;
  cScrValue data3;
} sScrMsg;
// Eight 4-byte fields make 32 bytes and three 8-byte values add 24, which gives 56.
_Static_assert(sizeof(sScrMsg) == 56, "sScrMsg is 56 bytes");
_Static_assert(offsetof(sScrMsg, hostWord1) == 4, "sScrMsg.hostWord1 at 4");
_Static_assert(offsetof(sScrMsg, hostWord2) == 8, "sScrMsg.hostWord2 at 8");
_Static_assert(offsetof(sScrMsg, sender) == 12, "sScrMsg.sender at 12");
_Static_assert(offsetof(sScrMsg, receiver) == 16, "sScrMsg.receiver at 16");
_Static_assert(offsetof(sScrMsg, messageName) == 20, "sScrMsg.messageName at 20");
_Static_assert(offsetof(sScrMsg, time) == 24, "sScrMsg.time at 24");
_Static_assert(offsetof(sScrMsg, flags) == 28, "sScrMsg.flags at 28");
_Static_assert(offsetof(sScrMsg, data1) == 32, "sScrMsg.data1 at 32");
_Static_assert(offsetof(sScrMsg, data2) == 40, "sScrMsg.data2 at 40");
_Static_assert(offsetof(sScrMsg, data3) == 48, "sScrMsg.data3 at 48");

// The operations of a message record, in slot order.
struct sScrMsgVtbl {
  IUNKNOWN_SLOTS;
  // The second word's getter comes before the first's. Both have the same signature, so swapping
  // them would compile at the call sites and return the wrong word.
  uint32_t(COMCALL* GetHostWord2)(sScrMsg* self);
  uint32_t(COMCALL* GetHostWord1)(sScrMsg* self);
};
SLOT(sScrMsgVtbl, GetHostWord2, 3);
SLOT(sScrMsgVtbl, GetHostWord1, 4);

// The message kinds whose extra fields the module reads.
typedef struct sSimMsg {
  // The base comes first, so a pointer to it is also a pointer to the whole record, and the extra
  // fields start at 56, right behind it.
  sScrMsg base;
  int32_t starting;
} sSimMsg;
_Static_assert(offsetof(sSimMsg, starting) == 56, "Sim: starting at 56");

typedef struct sTimerMsg {
  sScrMsg base;
  const char* timerName;
} sTimerMsg;
_Static_assert(offsetof(sTimerMsg, timerName) == 56, "Timer: timerName at 56");

typedef struct sPtrQueryMsg {
  sScrMsg base;
  const char* queriedName;
  void** resultSlot;
} sPtrQueryMsg;
_Static_assert(offsetof(sPtrQueryMsg, queriedName) == 56, "ScriptPtrQuery: queriedName at 56");
_Static_assert(offsetof(sPtrQueryMsg, resultSlot) == 60, "ScriptPtrQuery: resultSlot at 60");

typedef struct sContainedMsg {
  sScrMsg base;
  int32_t event;
  int32_t container;
} sContainedMsg;
_Static_assert(offsetof(sContainedMsg, event) == 56, "Contained: event at 56");
_Static_assert(offsetof(sContainedMsg, container) == 60, "Contained: container at 60");

// Object, class and variable name together identify one stored datum.
typedef struct sScrDataTag {
  int32_t objectId;
  const char* className;
  const char* varName;
} sScrDataTag;
_Static_assert(sizeof(sScrDataTag) == 12, "sScrDataTag is 12 bytes");
_Static_assert(offsetof(sScrDataTag, className) == 4, "sScrDataTag.className at 4");
_Static_assert(offsetof(sScrDataTag, varName) == 8, "sScrDataTag.varName at 8");

// The engine fills at most these 16 bytes; the module reads the first three fields.
typedef struct sLinkRecord {
  int32_t source;
  int32_t dest;
  int16_t flavor;
  // The fields above take 10 bytes. Without these 6 the struct would round up to only 12, and an
  // engine filling 16 would write past its end.
  uint8_t unused[6];
} sLinkRecord;
_Static_assert(sizeof(sLinkRecord) == 16, "sLinkRecord is 16 bytes");
_Static_assert(offsetof(sLinkRecord, dest) == 4, "sLinkRecord.dest at 4");
_Static_assert(offsetof(sLinkRecord, flavor) == 8, "sLinkRecord.flavor at 8");

#endif
