// The COM binary conventions as this host speaks them: every operation is
// __stdcall with the interface pointer first, identifiers are 16 raw bytes.
#ifndef TOLVANE_HOST_COM_H
#define TOLVANE_HOST_COM_H

#include <stddef.h>
#include <stdint.h>

#define COMCALL __attribute__((stdcall))

// Named apart from the platform's GUID so that this file mixes with windows.h.
typedef struct InterfaceId {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
} InterfaceId;
_Static_assert(sizeof(InterfaceId) == 16, "an interface identifier is 16 bytes");

#define RESULT_OK 0
#define RESULT_NO_INTERFACE ((int32_t)0x80004002u)

int same_iid(const InterfaceId* a, const InterfaceId* b);

// Pins an operation to its position in an operation table (QueryInterface is 0).
#define SLOT(table, field, pos) \
  _Static_assert(offsetof(table, field) == (pos) * sizeof(void*), #table "." #field " sits at slot " #pos)

// The IUnknown part of every table. The object is typed void* so that one
// implementation serves every engine object and calls into the module read plainly.
#define IUNKNOWN_SLOTS                                                              \
  int32_t(COMCALL* QueryInterface)(void* self, const InterfaceId* iid, void** out); \
  uint32_t(COMCALL* AddRef)(void* self);                                            \
  uint32_t(COMCALL* Release)(void* self)

// Fills the positions of engine operations that the module must never call.
// Their arguments are unknown, so the call cannot return: it ends the run.
typedef void(COMCALL* ReservedSlot)(void);
void COMCALL reserved_slot(void);
#define RESERVED(count) [0 ...(count) - 1] = reserved_slot

// The head of every object this host hands to the module: its operation table,
// the identifier it answers to besides IUnknown, and the references it gave out.
typedef struct EngineObject {
  const void* vtbl;
  const InterfaceId* iid;
  const char* name;
  int32_t refs;
} EngineObject;

int32_t COMCALL engine_object_query_interface(void* self, const InterfaceId* iid, void** out);
uint32_t COMCALL engine_object_add_ref(void* self);
uint32_t COMCALL engine_object_release(void* self);
#define ENGINE_OBJECT_IUNKNOWN \
  .QueryInterface = engine_object_query_interface, .AddRef = engine_object_add_ref, .Release = engine_object_release

#endif
