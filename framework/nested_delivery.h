// Deliveries the module starts (a message sent at once, a relay along links)
// may be made before the engine's call returns, so a relay nests inside the
// one that brought its message. Two kinds of wiring would then overflow the
// game's stack: a loop among the scripts (an object that relays to itself, or
// a cycle through several), and a chain deeper than the stack has room for.
// Wiring without a loop, however wide, and as deep as the stack allows, must
// arrive whole: so loops are told by what they bring back, and depth by the
// stack that is really left, never by a count of relays.
#pragma once

#include <cstdint>

// A cascade is a delivery the module starts from outside any other, with all
// the deliveries started inside it. A script instance that starts a second
// delivery in one cascade was brought back by a loop (or by two relays that
// meet again). Such revisits are admitted up to this many: far more than any
// real contraption makes, few enough that a loop that fans out, doubling its
// deliveries at every turn, still ends at once.
constexpr std::int32_t kMaxCascadeRevisits = 1024;

// A nested delivery is refused when less than this much of the thread's
// stack is left below it. The engine's own frames per delivery are unknown
// to us, and after a refusal it still has its own work to finish on the same
// stack: a quarter of the usual 1 MB main-thread stack leaves it that room.
constexpr std::uintptr_t kStackMargin = std::uintptr_t{256} * 1024;

// What a script instance keeps of the cascade in which it last started a
// delivery; 0 for never.
using CascadeMark = std::uint32_t;

// Messages dispatched to the module's handlers so far (wrapping). A script
// that reads state after a delivery it started compares it with the count
// from before, to know whether anything came back into the module meanwhile.
extern std::uint32_t g_messagesDispatched;

// One delivery started by the module, for as long as it lives.
class cNestedDelivery {
public:
  enum class eRefusal : std::uint8_t { None, Loop, Stack };

  // By the instance whose `mark` it is, on the object `objectId`.
  cNestedDelivery(CascadeMark& mark, std::int32_t objectId) noexcept;
  ~cNestedDelivery();
  cNestedDelivery(const cNestedDelivery&) = delete;
  cNestedDelivery& operator=(const cNestedDelivery&) = delete;

  eRefusal Refusal() const noexcept { return refusal; }
  // The first refusal of its cascade; the others need no report of their own.
  bool FirstRefused() const noexcept { return firstRefused; }
  // The object whose delivery began the cascade.
  std::int32_t Origin() const noexcept { return origin; }

private:
  eRefusal refusal = eRefusal::None;
  bool firstRefused = false;
  bool beganCascade = false;
  std::int32_t origin;
};
