// The effect log's storage: every effect as a run of 32-bit words in one
// pool and its texts in another, so an entry takes a few dozen bytes and no
// block of its own. Effects are rebuilt from their words when read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "memory_engine/effects.h"
#include "memory_engine/value.h"

namespace memory_engine {

class EffectPools {
public:
  // Where the effect's words start.
  std::uint32_t Add(const Effect& effect);
  // The effect of that kind (its index in Effect) whose words start there.
  Effect Read(std::size_t kind, std::uint32_t at) const;
  // Gives the delivery whose words start there its answers and reply.
  void Answer(std::uint32_t at, const std::vector<std::int32_t>& answers, const Value& reply);
  void Clear();

private:
  std::vector<std::int32_t> words;
  std::string texts;                    // every text, one after the other
  std::vector<std::uint32_t> textEnds;  // where each text ends in texts
};

}  // namespace memory_engine
