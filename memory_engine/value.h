// Values as tests and the engine's own bookkeeping hold them: by content, with
// no allocator blocks, so they can be compared and kept after a message ends.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "engine/script_host.h"
#include "framework/value.h"

namespace memory_engine {

struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3& other) const { return x == other.x && y == other.y && z == other.z; }
  bool operator!=(const Vector3& other) const { return !(*this == other); }
};

// Empty, integer, float, string or vector, like the engine's tagged value.
using Value = std::variant<std::monostate, std::int32_t, float, std::string, Vector3>;

// The content of an engine value; a string or vector is copied out of its block.
Value FromScrValue(const cScrValue& value);

// A value for the module: strings and vectors become fresh blocks of the
// allocator, owned by the result. A failed allocation leaves it empty.
cScrValue ToScrValue(const Value& value, IMalloc& allocator);

// Gives back the block a value owns, if any, and leaves it empty.
void FreeScrValue(cScrValue& value, IMalloc& allocator);

// The presets an out value may arrive with: empty, or the integer 0.
bool IsPresetEmpty(const cScrValue& value);
bool IsPresetZero(const cScrValue& value);

// The integer a value stands for where the engine reads it as a flag or
// count: an integer as it is, anything else 0.
std::int32_t IntegerOf(const Value& value);

}  // namespace memory_engine
