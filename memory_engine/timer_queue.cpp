#include "memory_engine/timer_queue.h"

#include <algorithm>

namespace memory_engine {

std::int32_t TimerQueue::Schedule(ObjectId receiver, std::string name, std::int64_t now, std::int32_t delay,
                                  bool repeating, Value data) {
  const std::int32_t handle = nextHandle++;
  timers[handle] = PendingTimer{
      {handle, receiver, std::move(name), now + std::max(delay, 0), delay, repeating, std::move(data)}, nextArming++};
  return handle;
}

std::optional<PendingTimer> TimerQueue::Cancel(std::int32_t handle) {
  const auto found = timers.find(handle);
  if (found == timers.end()) {
    return std::nullopt;
  }
  PendingTimer removed = std::move(found->second);
  timers.erase(found);
  return removed;
}

std::optional<PendingTimer> TimerQueue::PopDue(std::int64_t until) {
  auto earliest = timers.end();
  for (auto it = timers.begin(); it != timers.end(); ++it) {
    const PendingTimer& timer = it->second;
    if (timer.due <= until && (earliest == timers.end() || timer.due < earliest->second.due ||
                               (timer.due == earliest->second.due && timer.armed < earliest->second.armed))) {
      earliest = it;
    }
  }
  if (earliest == timers.end()) {
    return std::nullopt;
  }
  PendingTimer due = earliest->second;
  if (due.repeating) {
    earliest->second.due += std::max(due.period, 1);
    earliest->second.armed = nextArming++;
  } else {
    timers.erase(earliest);
  }
  return due;
}

std::vector<PendingTimer> TimerQueue::All() const {
  std::vector<PendingTimer> all;
  for (const auto& entry : timers) {
    all.push_back(entry.second);
  }
  return all;
}

}  // namespace memory_engine
