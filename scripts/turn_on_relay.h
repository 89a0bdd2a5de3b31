// The "TurnOn" that a script relays to its controlled devices, with the data
// 0. The engine may deliver it before it returns, so it counts among the
// nested deliveries the module starts. True when a message came back into the
// module meanwhile.
#pragma once

#include "framework/script.h"
#include "support/links.h"

// `handling` is the message whose handler relays.
inline bool RelayTurnOn(cScript& from, const sScrMsg& handling) {
  return from.StartDelivery(handling, "TurnOn", [&from] { RelayToControlDevices("TurnOn", from.ObjectId(), 0); });
}
