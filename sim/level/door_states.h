// The names of a door's states, as level files write them and the trace
// tells them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "memory_engine/memory_engine.h"

namespace sim {

struct DoorStateName {
  std::int32_t state;
  const char* name;
};

inline constexpr DoorStateName kDoorStates[] = {{memory_engine::kDoorClosed, "closed"},
                                                {memory_engine::kDoorOpen, "open"},
                                                {memory_engine::kDoorClosing, "closing"},
                                                {memory_engine::kDoorOpening, "opening"}};

// Null for a state without a name.
inline const char* NameOfDoorState(std::int32_t state) {
  for (const DoorStateName& known : kDoorStates) {
    if (known.state == state) {
      return known.name;
    }
  }
  return nullptr;
}

inline std::optional<std::int32_t> DoorStateNamed(const std::string& name) {
  for (const DoorStateName& known : kDoorStates) {
    if (name == known.name) {
      return known.state;
    }
  }
  return std::nullopt;
}

// A door at rest: the states a level may give a door to start in.
inline bool AtRest(std::int32_t state) {
  return state == memory_engine::kDoorClosed || state == memory_engine::kDoorOpen;
}

}  // namespace sim
