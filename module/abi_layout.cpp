// Pins the binary layout of every record the engine reads or writes directly.
// Only the 32-bit Windows form has these layouts; the checks run at compile time.
#if defined(_WIN32) && !defined(_WIN64)

#include <cstddef>

#include "engine/services.h"
#include "framework/data_tag.h"
#include "framework/message.h"
#include "framework/persistent_int.h"
#include "framework/value.h"
#include "module/script_module.h"

// The records with virtual operations are not standard-layout, but GCC lays
// out these single-inheritance cases predictably; that is what is checked.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

static_assert(sizeof(cScrValue) == 8, "cScrValue size");
// The content fills the first 4 bytes and the tag the next 4, so integers, floats and pointers all
// have to fit in 32 bits.
static_assert(offsetof(cScrValue, value) == 0 && offsetof(cScrValue, type) == 4, "cScrValue fields");

static_assert(sizeof(sScrDataTag) == 12, "sScrDataTag size");
// Three 4-byte fields without gaps give the size of 12.
static_assert(offsetof(sScrDataTag, objectId) == 0 && offsetof(sScrDataTag, className) == 4 &&
                  offsetof(sScrDataTag, varName) == 8,
              "sScrDataTag fields");

// The size adds up from the checks below: the last 8-byte value starts at 48 and ends at 56. A
// field added to the base record would also shift every derived message.
static_assert(sizeof(sScrMsg) == 56, "sScrMsg size");
// The first 4 bytes hold the virtual table pointer, so the fields begin at 4.
static_assert(offsetof(sScrMsg, hostWord1) == 4 && offsetof(sScrMsg, hostWord2) == 8, "sScrMsg host words");
static_assert(offsetof(sScrMsg, sender) == 12 && offsetof(sScrMsg, receiver) == 16, "sScrMsg ends");
static_assert(offsetof(sScrMsg, messageName) == 20 && offsetof(sScrMsg, time) == 24 && offsetof(sScrMsg, flags) == 28,
              "sScrMsg name, time, flags");
static_assert(offsetof(sScrMsg, data1) == 32 && offsetof(sScrMsg, data2) == 40 && offsetof(sScrMsg, data3) == 48,
              "sScrMsg data");
// Derived messages put their own fields right after the 56-byte base.
static_assert(offsetof(sSimMsg, starting) == 56, "Sim starting");
static_assert(offsetof(sScrTimerMsg, timerName) == 56, "Timer name");
static_assert(offsetof(sScrPtrQueryMsg, queriedName) == 56 && offsetof(sScrPtrQueryMsg, resultSlot) == 60,
              "ScriptPtrQuery fields");
static_assert(offsetof(sContainedScrMsg, event) == 56 && offsetof(sContainedScrMsg, container) == 60,
              "Contained fields");

// The size is also the step from one table row to the next, so a fifth field would misplace every
// row after the first.
static_assert(sizeof(sScrClassEntry) == 16, "sScrClassEntry size");
static_assert(offsetof(sScrClassEntry, moduleName) == 0 && offsetof(sScrClassEntry, className) == 4 &&
                  offsetof(sScrClassEntry, baseClassName) == 8 && offsetof(sScrClassEntry, factory) == 12,
              "sScrClassEntry fields");

// The virtual table pointer comes first here too, which puts refCount at 4.
static_assert(offsetof(cScriptModule, refCount) == 4 && offsetof(cScriptModule, moduleName) == 8 &&
                  offsetof(cScriptModule, classIndex) == 12,
              "cScriptModule fields");

// The tag starts at 4 and takes the 12 bytes checked above, which ends the record at 16. A virtual
// function would push ownsVarName off offset 0.
static_assert(sizeof(cScrPersistentInt) == 16, "cScrPersistentInt size");
static_assert(offsetof(cScrPersistentInt, ownsVarName) == 0 && offsetof(cScrPersistentInt, tag) == 4,
              "cScrPersistentInt fields");

// Only the offsets are pinned here, not the record's total size.
static_assert(offsetof(sLinkRecord, source) == 0 && offsetof(sLinkRecord, dest) == 4 &&
                  offsetof(sLinkRecord, flavor) == 8,
              "sLinkRecord fields");

#pragma GCC diagnostic pop

#endif
