// Random levels that read, lint without an error and run without a fault:
// the ten scripts wired to each other and to plain objects, notes with and
// without quest variables, the links each script reads, loops that go round
// through a random timer's delay, and steps of every kind, save and reload
// included. The same seed gives the same level on every machine.
#pragma once

#include <cstdint>

#include "tests/sim/generator/generated_level.h"

namespace generator {

Level GenerateLevel(std::uint32_t seed);

}  // namespace generator
