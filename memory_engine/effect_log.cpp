#include "memory_engine/effects.h"

namespace memory_engine {

std::size_t EffectLog::Add(Effect effect) {
  if (!on) {
    return kNotLogged;
  }
  effects.push_back(std::move(effect));
  contexts.push_back(EffectContext{clock, depth});
  return effects.size() - 1;
}

}  // namespace memory_engine
