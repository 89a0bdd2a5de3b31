// Random numbers for the data service: results a test queued come first,
// then a seeded generator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <random>

namespace memory_engine {

class RandomSource {
public:
  void Seed(std::uint32_t seed) { generator.seed(seed); }
  void QueueInt(std::int32_t result) { queuedInts.push_back(result); }
  void QueueReal(float result) { queuedReals.push_back(result); }
  // Both bounds included; low when low > high.
  std::int32_t DrawInt(std::int32_t low, std::int32_t high);
  // In [0, 1).
  float DrawReal();
  // Queued results not drawn yet.
  std::size_t Unused() const { return queuedInts.size() + queuedReals.size(); }

private:
  std::mt19937 generator{1};
  std::deque<std::int32_t> queuedInts;
  std::deque<float> queuedReals;
};

}  // namespace memory_engine
