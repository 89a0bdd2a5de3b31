// Pending timed messages on the virtual clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services.h"
#include "memory_engine/value.h"

namespace memory_engine {

// A timer as tests see it.
struct TimerInfo {
  std::int32_t handle = 0;
  ObjectId receiver = 0;
  std::string name;
  std::int64_t due = 0;
  std::int32_t period = 0;
  bool repeating = false;
  Value data;
};

struct PendingTimer : TimerInfo {
  std::uint64_t armed = 0;  // order of (re)arming, for ties of due time
};

class TimerQueue {
public:
  std::int32_t Schedule(ObjectId receiver, std::string name, std::int64_t now, std::int32_t delay, bool repeating,
                        Value data);
  // The removed timer, or nothing when the handle is not pending.
  std::optional<PendingTimer> Cancel(std::int32_t handle);
  // The earliest timer due at or before the time; a one-shot timer leaves the
  // queue, a repeating one is armed again one period (at least 1 ms) later.
  std::optional<PendingTimer> PopDue(std::int64_t until);
  bool Pending(std::int32_t handle) const { return timers.count(handle) != 0; }
  bool Issued(std::int32_t handle) const { return handle > 0 && handle < nextHandle; }
  std::vector<PendingTimer> All() const;  // in handle order

private:
  // One arming of a timer in the heap; stale once the timer was cancelled,
  // fired or armed again.
  struct Arming {
    std::int64_t due;
    std::uint64_t armed;
    std::int32_t handle;
  };
  struct Later {
    bool operator()(const Arming& a, const Arming& b) const {
      return a.due != b.due ? a.due > b.due : a.armed > b.armed;
    }
  };

  void Arm(const PendingTimer& timer);
  bool Stale(const Arming& arming) const;
  // Drops the stale armings once they outnumber the live ones.
  void Compact();

  // Node-based on purpose: a pending timer is about a hundred bytes, and a
  // flat table keeps up to twice as many slots as timers.
  std::unordered_map<std::int32_t, PendingTimer> timers;
  std::vector<Arming> heap;  // earliest (due, armed) on top
  std::int32_t nextHandle = 1;
  std::uint64_t nextArming = 0;
};

}  // namespace memory_engine
