// The trace of a run: one event per thing that happened, in time order, each
// with its fields for JSON (sim/report/json_lines.h) and the line a designer
// reads.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "memory_engine/memory_engine.h"
#include "sim/level/object_names.h"

namespace sim {

// The JSON member's move constructor is noexcept; the check cannot see that
// through the library's invariant assertions.
struct TraceEvent {        // NOLINT(bugprone-exception-escape)
  std::int64_t t = 0;      // ms of virtual time
  std::int32_t depth = 0;  // deliveries it happened inside; 0 at the top
  std::string kind;        // "message", "link_created", "timer_scheduled", ...
  ObjectId from = 0;
  ObjectId to = 0;
  std::string name;             // message, flavor, property, timer name, ...
  memory_engine::Value data;    // the message's data1, a property's value, ...
  nlohmann::ordered_json more;  // further fields of the kind (an object)
  std::string text;             // the line without time and indentation
};

// The events of the engine's log entries `from` to its end; `depthOffset`
// is added to every entry's depth (1 under a step).
void AppendEffects(const memory_engine::Engine& engine, std::size_t from, std::int32_t depthOffset,
                   const ObjectNames& names, std::vector<TraceEvent>& events);

}  // namespace sim
