#include "memory_engine/random_source.h"

namespace memory_engine {

std::int32_t RandomSource::DrawInt(std::int32_t low, std::int32_t high) {
  if (!queuedInts.empty()) {
    const std::int32_t result = queuedInts.front();
    queuedInts.pop_front();
    return result;
  }
  if (low > high) {
    return low;
  }
  return std::uniform_int_distribution<std::int32_t>(low, high)(generator);
}

float RandomSource::DrawReal() {
  if (!queuedReals.empty()) {
    const float result = queuedReals.front();
    queuedReals.pop_front();
    return result;
  }
  // 24 random bits fill a float's mantissa exactly, so the result stays below 1.
  constexpr float kScale = 1.0F / 16777216.0F;
  return static_cast<float>(generator() >> 8) * kScale;
}

}  // namespace memory_engine
