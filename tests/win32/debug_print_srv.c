/*
 * Turns the module's debug output into one "Print" line of the effect log. Eight parts arrive as
 * addresses of text pointers and are joined with bars, so an empty part still shows its place. A
 * bad part is reported as a fault and the call logs nothing.
 */
#include "effects.h"
#include "iids.h"
#include "services.h"

typedef struct IDebugPrintSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to4[2];
  int32_t(COMCALL* Print)(void* self, const char* const* p1, const char* const* p2, const char* const* p3,
                          const char* const* p4, const char* const* p5, const char* const* p6, const char* const* p7,
                          const char* const* p8);
} IDebugPrintSrvVtbl;
SLOT(IDebugPrintSrvVtbl, Print, 5);

static int32_t COMCALL print(void* self, const char* const* p1, const char* const* p2, const char* const* p3,
                             const char* const* p4, const char* const* p5, const char* const* p6, const char* const* p7,
                             const char* const* p8) {
  (void)self;
  const char* const* parts[] = {p1, p2, p3, p4, p5, p6, p7, p8};
  for (int i = 0; i < 8; ++i) {
    /* The outer pointer is tested first because the second test reads through it. Parts are
       counted from 1 in the message, so i = 2 is reported as part 3. */
    if (parts[i] == NULL || *parts[i] == NULL) {
      fault("IDebugPrintSrv::Print: part %d is not the address of a text pointer", i + 1);
      return 0;
    }
  }
  effect("Print %s|%s|%s|%s|%s|%s|%s|%s", *p1, *p2, *p3, *p4, *p5, *p6, *p7, *p8);
  return 0;
}

static const IDebugPrintSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to4 = {RESERVED(2)},
    .Print = print,
};

static EngineObject object = {&kVtbl, &IID_DebugPrintSrv, "IDebugPrintSrv", 0};

EngineObject* debug_print_service(void) { return &object; }
