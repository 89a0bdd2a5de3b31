// What happened in the engine's world, in the order it happened. Entries are
// compact (see EffectPools); effects are rebuilt only for a reader that asks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "memory_engine/alternative_index.h"
#include "memory_engine/effect_pools.h"
#include "memory_engine/effects.h"

namespace memory_engine {

class EffectLog {
public:
  // Reads the engine's clock for every entry.
  explicit EffectLog(const std::int64_t& clock) : clock(clock) {}

  // Answered by Add while the log is off.
  static constexpr std::size_t kNotLogged = static_cast<std::size_t>(-1);

  // The index of the new entry.
  std::size_t Add(const Effect& effect);
  // Gives the delivery logged at that index its answers and reply once its
  // handlers have run; a handler may have cleared the log meanwhile, and then
  // nothing changes unless a delivery sits at that index again.
  void Answer(std::size_t index, const std::vector<std::int32_t>& answers, const Value& reply);
  bool On() const { return on; }
  // How many deliveries are running their handlers, one inside another.
  std::int32_t Depth() const { return depth; }
  void Keep(bool keep) { on = keep; }
  std::size_t Size() const { return entries.size(); }
  // One effect, rebuilt.
  Effect At(std::size_t index) const;
  // Every effect, rebuilt once and kept for later readers.
  const std::vector<Effect>& All() const;
  const EffectContext& ContextAt(std::size_t index) const { return entries.at(index).context; }
  void Clear();

  // Held while a delivery runs its handlers.
  class Nesting {
  public:
    explicit Nesting(EffectLog& log) : log(log) { ++log.depth; }
    ~Nesting() { --log.depth; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

  private:
    EffectLog& log;
  };

  template <class Kind>
  std::vector<Kind> Of() const {
    constexpr std::size_t kind = kAlternativeIndex<Kind, Effect>;
    std::vector<Kind> found;
    for (const Entry& entry : entries) {
      if (entry.kind == kind) {
        found.push_back(std::get<Kind>(pools.Read(kind, entry.at)));
      }
    }
    return found;
  }

private:
  struct Entry {
    EffectContext context;
    std::uint32_t at;   // where its words start in the pools
    std::uint8_t kind;  // its index in Effect
  };

  const std::int64_t& clock;
  bool on = true;
  std::int32_t depth = 0;
  std::vector<Entry> entries;
  EffectPools pools;
  mutable std::vector<Effect> rebuilt;  // the first entries, as All() made them
};

}  // namespace memory_engine
