// Every kind of expectation a level file can hold, one row each: the key
// that names it, the keys that go with it and how it is read. A new
// expectation is a new row.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/level/level.h"
#include "sim/level/toml_fields.h"
#include "sim/text/diagnostics.h"

namespace sim {

// The table of one expectation, while it is read.
struct ExpectReading {
  Fields& fields;
  Diagnostics& diagnostics;
  // The value of the expectation's own key, e.g. the message of
  // message = "TurnOn"; read first, reported if it has the wrong type.
  std::optional<Located<std::string>> subject;
};

struct ExpectKind {
  const char* name;
  std::vector<std::string> companions;
  std::function<std::optional<Expected>(ExpectReading&)> read;
};

// Every expectation kind, in the order the level format lists them.
const std::vector<ExpectKind>& ExpectKinds();

}  // namespace sim
