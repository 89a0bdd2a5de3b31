// Builds a level's world in the engine: archetypes, metaproperties, objects
// with their properties, doors, locks and contents, links and quest
// variables. Scripts are attached separately, once the world stands.
#pragma once

#include "memory_engine/memory_engine.h"
#include "sim/level/level.h"
#include "sim/level/object_names.h"

namespace sim {

ObjectNames BuildWorld(const Level& level, memory_engine::Engine& engine);

}  // namespace sim
