// The key of one datum in the engine's per-object store.
#pragma once

#include <cstdint>

struct sScrDataTag {
  std::int32_t objectId;
  const char* className;
  const char* varName;
};
