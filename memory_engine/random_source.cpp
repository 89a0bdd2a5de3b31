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
  // Our own mapping onto the range, by rejection so every result is equally
  // likely: a standard distribution's mapping differs between libraries, and
  // traces must be the same whichever build drew the numbers.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
  const std::uint64_t limit = (std::uint64_t{1} << 32) / span * span;
  std::uint64_t draw = generator();
  while (draw >= limit) {
    draw = generator();
  }
  return static_cast<std::int32_t>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % span));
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
