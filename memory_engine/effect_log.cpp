/*
 * Logs effects as small entries that point into EffectPools and turns them back into effects on
 * request. All adds to rebuilt only the entries it lacks. That is why Answer also has to change a
 * copy already rebuilt, and why Clear empties entries, pools and rebuilt together.
 */
#include "memory_engine/effect_log.h"

namespace memory_engine {

namespace {
constexpr std::size_t kDelivery = kAlternativeIndex<MessageDelivered, Effect>;
}  // namespace

std::size_t EffectLog::Add(const Effect& effect) {
  if (!on) {
    return kNotLogged;
  }
  entries.push_back(Entry{EffectContext{clock, depth}, pools.Add(effect), static_cast<std::uint8_t>(effect.index())});
  return entries.size() - 1;
}

// An index of kNotLogged, the largest std::size_t, fails the range test, so answering an unlogged
// delivery does nothing.
void EffectLog::Answer(std::size_t index, const std::vector<std::int32_t>& answers, const Value& reply) {
  if (index >= entries.size() || entries[index].kind != kDelivery) {
    return;
  }
  pools.Answer(entries[index].at, answers, reply);
  if (index < rebuilt.size()) {
    auto& delivery = std::get<MessageDelivered>(rebuilt[index]);
    delivery.answers = answers;
    delivery.reply = reply;
  }
}

Effect EffectLog::At(std::size_t index) const {
  const Entry& entry = entries.at(index);
  return pools.Read(entry.kind, entry.at);
}

const std::vector<Effect>& EffectLog::All() const {
  for (std::size_t i = rebuilt.size(); i < entries.size(); ++i) {
    rebuilt.push_back(At(i));
  }
  return rebuilt;
}

void EffectLog::Clear() {
  entries.clear();
  pools.Clear();
  rebuilt.clear();
}

}  // namespace memory_engine
