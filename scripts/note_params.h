// Two integer parameters read from one fetch of an object's design note.
#pragma once

#include <cstdint>

#include "support/design_note.h"

struct sParamPair {
  std::int32_t first;
  std::int32_t second;
};

// The note is given back before this returns, so callers obtain their own
// services only after it is gone. A missing key or note reads 0.
inline sParamPair ReadParamPair(std::int32_t objectId, const char* firstKey, const char* secondKey) {
  const cDesignNote note(objectId);
  const std::int32_t first = note.ParamInt(firstKey);
  return {first, note.ParamInt(secondKey)};
}
