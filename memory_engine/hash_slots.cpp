#include "memory_engine/hash_slots.h"

namespace memory_engine {

namespace {

constexpr std::size_t kFirstSlots = 16;
// Spreads the hash over the high bits that pick the slot.
constexpr std::uint32_t kFibonacci = 2654435769U;

// Whether `home` lies in the cyclic range (after, upTo].
bool Between(std::size_t after, std::size_t home, std::size_t upTo) {
  return after <= upTo ? (after < home && home <= upTo) : (after < home || home <= upTo);
}

}  // namespace

std::size_t HashSlots::Home(std::uint32_t hash) const { return static_cast<std::size_t>((hash * kFibonacci) >> shift); }

std::size_t HashSlots::SlotOf(std::uint32_t hash, std::uint32_t record) const {
  std::size_t at = Home(hash);
  while (slots[at].record != record) {
    at = Next(at);
  }
  return at;
}

void HashSlots::Place(Slot slot) {
  std::size_t at = Home(slot.hash);
  while (slots[at].record != kNone) {
    at = Next(at);
  }
  slots[at] = slot;
}

void HashSlots::Grow() {
  std::vector<Slot> old(slots.empty() ? kFirstSlots : slots.size() * 2, Slot{0, kNone});
  old.swap(slots);
  shift = 32;
  for (std::size_t size = slots.size(); size > 1; size /= 2) {
    --shift;
  }
  for (const Slot& slot : old) {
    if (slot.record != kNone) {
      Place(slot);
    }
  }
}

void HashSlots::Add(std::uint32_t hash, std::uint32_t record) {
  if ((used + 1) * 4 > slots.size() * 3) {
    Grow();
  }
  Place(Slot{hash, record});
  ++used;
}

void HashSlots::Remove(std::uint32_t hash, std::uint32_t record) {
  // Linear probing without tombstones: later slots of the run whose home
  // allows it move back into the gap, so no probe stops short of them.
  std::size_t gap = SlotOf(hash, record);
  for (std::size_t at = Next(gap); slots[at].record != kNone; at = Next(at)) {
    if (!Between(gap, Home(slots[at].hash), at)) {
      slots[gap] = slots[at];
      gap = at;
    }
  }
  slots[gap] = Slot{0, kNone};
  --used;
}

void HashSlots::Renumber(std::uint32_t hash, std::uint32_t from, std::uint32_t to) {
  slots[SlotOf(hash, from)].record = to;
}

}  // namespace memory_engine
