// Timer steps shared by the timed scripts: recognising their own "Timer"
// messages and cancelling the timer whose handle they keep in the store.
#pragma once

#include "engine/ascii_case.h"
#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/message.h"
#include "framework/persistent_int.h"

// Whether the "Timer" message was scheduled under that name, letter case
// aside. A timer without a name is nobody's.
inline bool TimerNamed(const sScrMsg* message, const char* name) {
  const char* timerName = static_cast<const sScrTimerMsg*>(message)->timerName;
  return timerName != nullptr && EqualNoCase(timerName, name);
}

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

// Cancels the stored timer, if any, and stores 0 for it: no timer runs.
// Answers whether there was one.
inline bool StopStoredTimer(cScrPersistentInt& handle) {
  if (!CancelStoredTimer(handle)) {
    return false;
  }
  handle.Set(0);
  return true;
}
