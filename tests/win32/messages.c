/*
 * Fills in message records and gives them a small COM face whose count never changes. The two host
 * word operations read back what message_init stored in the record.
 */
#include "messages.h"

#include <string.h>

#include "iids.h"

// Hands out the record without counting a reference, in line with message_keep, and nulls the out
// pointer for any identifier but IUnknown.
static int32_t COMCALL message_query_interface(void* self, const InterfaceId* iid, void** out) {
  *out = same_iid(iid, &IID_Unknown) ? self : NULL;
  return *out != NULL ? RESULT_OK : RESULT_NO_INTERFACE;
}

// Records are not reference-counted: they live as long as their builder keeps them.
static uint32_t COMCALL message_keep(void* self) {
  (void)self;
  return 1;
}

static uint32_t COMCALL message_host_word2(sScrMsg* self) { return self->hostWord2; }

static uint32_t COMCALL message_host_word1(sScrMsg* self) { return self->hostWord1; }

static const sScrMsgVtbl kVtbl = {
    .QueryInterface = message_query_interface,
    .AddRef = message_keep,
    .Release = message_keep,
    .GetHostWord2 = message_host_word2,
    .GetHostWord1 = message_host_word1,
};

void message_init(HostMessage* message, int32_t sender, int32_t receiver, const char* name, cScrValue data1) {
  // Clears the whole union, so fields beyond the common part start at zero. Set those after this
  // call, not before.
  memset(message, 0, sizeof *message);
  message->base = (sScrMsg){
      .vtbl = &kVtbl,
      .hostWord1 = 0x5EED0001u,
      .hostWord2 = 0x5EED0002u,
      .sender = sender,
      .receiver = receiver,
      .messageName = name,
      .time = 86400,
      .flags = 0x40u,
      .data1 = data1,
  };
}

cScrValue int_value(int32_t value) { return (cScrValue){(uint32_t)value, VALUE_INT}; }
