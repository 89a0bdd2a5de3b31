// Message records as the engine builds them for HandleMessage.
#ifndef TOLVANE_HOST_MESSAGES_H
#define TOLVANE_HOST_MESSAGES_H

#include "records.h"

typedef union HostMessage {
  sScrMsg base;
  sSimMsg sim;
  sTimerMsg timer;
  sPtrQueryMsg query;
  sContainedMsg contained;
} HostMessage;

// The common part, with the engine's own words filled in (time, flags and the
// host words are nonzero, so that a record the module builds shows its zeros).
void message_init(HostMessage* message, int32_t sender, int32_t receiver, const char* name, cScrValue data1);

cScrValue int_value(int32_t value);

#endif
