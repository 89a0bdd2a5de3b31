/*
 * Schedules and cancels timers and moves the clock from one due time to the next, posting a
 * "Timer" message at each. Handlers run inside that loop, so a timer they set or cancel can affect
 * the same advance.
 */
#include <stdexcept>

#include "memory_engine/core.h"

namespace memory_engine {

namespace {
// More deliveries than this at one instant can only be timers that keep
// re-arming themselves with no delay; the clock would never move on.
constexpr int kMaxDeliveriesAtOneInstant = 10000;
}  // namespace

std::int32_t Core::Schedule(ObjectId receiver, const std::string& name, std::int32_t delay, bool repeating,
                            Value data) {
  // The queue is given the data first; only then may it be moved into the log entry.
  const std::int32_t handle = timers.Schedule(receiver, name, now, delay, repeating, data);
  if (effects.On()) {
    effects.Add(TimerScheduled{handle, receiver, name, delay, repeating, std::move(data)});
  }
  return handle;
}

bool Core::CancelTimer(std::int32_t handle) {
  const auto cancelled = timers.Cancel(handle);
  if (!cancelled) {
    return false;
  }
  if (effects.On()) {
    effects.Add(TimerCancelled{handle, cancelled->receiver, cancelled->name});
  }
  return true;
}

void Core::Advance(std::int64_t ms) {
  const std::int64_t until = now + ms;
  int atThisInstant = 0;
  while (auto timer = timers.PopDue(until)) {
    // The count restarts at 1 whenever the clock moves, so only the 10001st delivery at one
    // instant throws.
    atThisInstant = timer->due == now ? atThisInstant + 1 : 1;
    if (atThisInstant > kMaxDeliveriesAtOneInstant) {
      throw std::runtime_error("timers keep re-arming with no delay; the clock cannot advance");
    }
    // The clock is set before the handler runs. In an advance from 0 to 100, a timer due at 30 has
    // its handler schedule from 30, not from 100.
    now = timer->due;
    Message message;
    message.name = "Timer";
    message.to = timer->receiver;
    message.timerName = timer->name;
    message.data1 = timer->data;
    Post(message);
  }
  now = until;
}

}  // namespace memory_engine
