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

#include "framework/unwind_guard.h"

// A cascade is a delivery the module starts from outside any other, with all
// the deliveries started inside it. A script instance that starts a delivery
// while one it started earlier in the cascade is still under way was brought
// back by a loop. Such re-entries are admitted up to this many in a cascade:
// far more than any real contraption makes, few enough that a loop that fans
// out, doubling its deliveries at every turn, still ends at once.
constexpr std::int32_t kMaxCascadeRevisits = 1024;

// Paths that part and meet again bring an instance back after its delivery
// has ended: no loop, but fan-in that doubles at every stage would grow
// without end. A cascade admits this many deliveries in all.
constexpr std::int32_t kMaxCascadeDeliveries = 65536;

// What a script instance keeps of the cascade in which it last started a
// delivery.
struct sCascadeVisit {
  std::uint32_t cascade = 0;   // which one; 0 for never
  std::uint32_t underWay = 0;  // its deliveries in it that have not ended
};

// Messages dispatched to the module's handlers so far (wrapping). A script
// that reads state after a delivery it started compares it with the count
// from before, to know whether anything came back into the module meanwhile.
extern std::uint32_t g_messagesDispatched;

// One delivery started by the module, for as long as it lives.
class cNestedDelivery {
public:
  enum class eRefusal : std::uint8_t { None, Loop, FanIn, Stack };

  // By the instance whose `visit` it is, on the object `objectId`, in the
  // handler of a message of the engine's time `handlingTime`.
  cNestedDelivery(sCascadeVisit& visit, std::int32_t objectId, std::int32_t handlingTime) noexcept;
  ~cNestedDelivery();
  cNestedDelivery(const cNestedDelivery&) = delete;
  cNestedDelivery& operator=(const cNestedDelivery&) = delete;

  eRefusal Refusal() const noexcept { return refusal; }
  // The first refusal of its cascade; the others need no report of their own.
  bool FirstRefused() const noexcept { return firstRefused; }
  // The object whose delivery began the cascade.
  std::int32_t Origin() const noexcept { return origin; }

private:
  sCascadeVisit* admitted = nullptr;  // the visit counted under way, when admitted
  eRefusal refusal = eRefusal::None;
  bool firstRefused = false;
  bool beganCascade = false;
  std::int32_t origin;
  // Armed by the cascade's first delivery: an unwind that skips its end ends it.
  cUnwindGuard unwindGuard;
};
