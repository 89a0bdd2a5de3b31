/*
 * Keeps each timer in a map by handle and its due time in a heap, which may also hold outdated
 * entries. Cancelling or rearming does not search the heap: an entry counts only while its arming
 * number matches the timer's, and PopDue drops mismatches as they reach the top.
 */
#include "memory_engine/timer_queue.h"

#include <algorithm>

namespace memory_engine {

void TimerQueue::Arm(const PendingTimer& timer) {
  heap.push_back(Arming{timer.due, timer.armed, timer.handle});
  std::push_heap(heap.begin(), heap.end(), Later{});
}

bool TimerQueue::Stale(const Arming& arming) const {
  const auto found = timers.find(arming.handle);
  return found == timers.end() || found->second.armed != arming.armed;
}

void TimerQueue::Compact() {
  // With 10 timers the heap may hold 84 entries; the 85th triggers the sweep. The constant spares
  // small queues frequent rebuilding.
  if (heap.size() <= 2 * timers.size() + 64) {
    return;
  }
  heap.erase(std::remove_if(heap.begin(), heap.end(), [this](const Arming& arming) { return Stale(arming); }),
             heap.end());
  std::make_heap(heap.begin(), heap.end(), Later{});
}

std::int32_t TimerQueue::Schedule(ObjectId receiver, std::string name, std::int64_t now, std::int32_t delay,
                                  bool repeating, Value data) {
  const std::int32_t handle = nextHandle++;
  const PendingTimer& timer =
      timers
          .emplace(handle, PendingTimer{{handle, receiver, std::move(name), now + std::max(delay, 0), delay, repeating,
                                         std::move(data)},
                                        nextArming++})
          .first->second;
  Arm(timer);
  return handle;
}

std::optional<PendingTimer> TimerQueue::Cancel(std::int32_t handle) {
  const auto found = timers.find(handle);
  if (found == timers.end()) {
    return std::nullopt;
  }
  PendingTimer removed = std::move(found->second);
  timers.erase(found);
  Compact();
  return removed;
}

std::optional<PendingTimer> TimerQueue::PopDue(std::int64_t until) {
  // After this loop the top entry has a live timer, so the find below cannot miss.
  while (!heap.empty() && Stale(heap.front())) {
    std::pop_heap(heap.begin(), heap.end(), Later{});
    heap.pop_back();
  }
  if (heap.empty() || heap.front().due > until) {
    return std::nullopt;
  }
  const std::int32_t handle = heap.front().handle;
  std::pop_heap(heap.begin(), heap.end(), Later{});
  heap.pop_back();
  const auto found = timers.find(handle);
  // Copied before rearming, so the caller sees the due time that fired, not the next one.
  PendingTimer due = found->second;
  if (due.repeating) {
    // A period of 0 moves a timer due at 100 to 101; otherwise repeated calls with the same limit
    // would never run out.
    found->second.due += std::max(due.period, 1);
    found->second.armed = nextArming++;
    Arm(found->second);
  } else {
    timers.erase(found);
  }
  return due;
}

std::vector<PendingTimer> TimerQueue::All() const {
  std::vector<PendingTimer> all;
  all.reserve(timers.size());
  for (const auto& entry : timers) {
    all.push_back(entry.second);
  }
  std::sort(all.begin(), all.end(), [](const PendingTimer& a, const PendingTimer& b) { return a.handle < b.handle; });
  return all;
}

}  // namespace memory_engine
