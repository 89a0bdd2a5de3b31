// Cancelling the engine timer whose handle a script keeps in its store.
#pragma once

#include "engine/script_host.h"
#include "framework/persistent_int.h"
#include "module/globals.h"

// Cancels the stored timer, if any; the handle itself is left as it is.
// Answers whether there was one.
inline bool CancelStoredTimer(const cScrPersistentInt& handle) {
  const std::int32_t timer = handle.Get();
  if (timer == 0) {
    return false;
  }
  g_pHost->CancelTimer(timer);
  return true;
}
