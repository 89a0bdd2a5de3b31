/*
 * Plays the container service on top of the link store, where a "Contains" link runs from the
 * container to the item. Each operation logs its effect before it checks its arguments, so a
 * refused call still shows in the log. A refusal reports a fault and answers 1, and success
 * answers 0.
 */
#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IContainSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* PutInto)(void* self, int32_t item, int32_t container, int32_t kind, int32_t flag);
  int32_t(COMCALL* TakeOut)(void* self, int32_t item, int32_t container);
  int32_t(COMCALL* TransferContents)(void* self, int32_t from, int32_t to, int32_t flag);
} IContainSrvVtbl;
// The module calls by position: IUnknown takes slots 0 to 2 and the reserved pair 3 and 4, so the
// first operation here sits at 5.
SLOT(IContainSrvVtbl, PutInto, 5);
SLOT(IContainSrvVtbl, TakeOut, 6);
SLOT(IContainSrvVtbl, TransferContents, 7);

static const char kContains[] = "Contains";

// An item is inside one container at most.
static int32_t COMCALL put_into(void* self, int32_t item, int32_t container, int32_t kind, int32_t flag) {
  (void)self;
  effect("PutInto %ld %ld %ld %ld", (long)item, (long)container, (long)kind, (long)flag);
  if (item == 0 || container == 0) {
    fault("IContainSrv::PutInto: object 0 is neither item nor container");
    return 1;
  }
  // Source 0 matches whichever container holds the item, so the item must be taken out before it
  // is put elsewhere.
  if (link_find(kContains, 0, item) != 0) {
    fault("IContainSrv::PutInto: item %ld is still inside a container", (long)item);
    return 1;
  }
  link_add(kContains, container, item, NULL);
  return 0;
}

// Container 0 takes the item out of whatever holds it.
static int32_t COMCALL take_out(void* self, int32_t item, int32_t container) {
  (void)self;
  effect("TakeOut %ld %ld", (long)item, (long)container);
  const int32_t link = link_find(kContains, container, item);
  if (link == 0) {
    fault("IContainSrv::TakeOut: item %ld is not inside %ld", (long)item, (long)container);
    return 1;
  }
  link_remove(link);
  return 0;
}

static int32_t COMCALL transfer_contents(void* self, int32_t from, int32_t to, int32_t flag) {
  (void)self;
  effect("TransferContents %ld %ld %ld", (long)from, (long)to, (long)flag);
  if (from == 0 || to == 0) {
    fault("IContainSrv::TransferContents: object 0 is no container");
    return 1;
  }
  // The search starts again from the front each time, because the link just found is gone after
  // link_remove. What link_remove answers is the item, which becomes the destination of the new
  // link.
  for (int32_t link = link_find(kContains, from, 0); link != 0; link = link_find(kContains, from, 0)) {
    link_add(kContains, to, link_remove(link), NULL);
  }
  return 0;
}

static const IContainSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN, .reserved3to4 = {RESERVED(2)},         .PutInto = put_into,
    .TakeOut = take_out,    .TransferContents = transfer_contents,
};

static EngineObject object = {&kVtbl, &IID_ContainSrv, "IContainSrv", 0};

EngineObject* contain_service(void) { return &object; }
