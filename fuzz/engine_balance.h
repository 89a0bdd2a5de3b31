// The engine's balance after a step of a fuzz target: every reference handed
// out given back, no allocator block live and no misuse seen. Queued random
// results are left out: a sequence may queue more than its scripts draw.
#pragma once

#include <optional>
#include <string>

#include "memory_engine/memory_engine.h"

// What is out of balance, if anything.
std::optional<std::string> Imbalance(memory_engine::Engine& engine);

// Aborts with what is out of balance after `step`.
void RequireBalanced(memory_engine::Engine& engine, const char* step);
