#include "framework/nested_delivery.h"

#include "framework/stack_room.h"

std::uint32_t g_messagesDispatched = 0;

namespace {

// The cascade under way, or the last one; engine thread only, like every
// entry into the module, and constant-initialised.
struct sCascade {
  // The frame of its first delivery, 0 when none is under way. Stacks grow
  // down: a delivery at or above this frame is not inside the cascade.
  std::uintptr_t top;
  // The engine's time: of the message whose handler began it.
  std::int32_t time;
  std::uint32_t mark;  // which one it is
  std::int32_t origin;
  std::int32_t revisits;
  std::int32_t deliveries;
  bool reported;  // its first refusal was reported
};
sCascade cascade{};

void BeginCascade(std::uintptr_t frame, std::int32_t objectId, std::int32_t time) {
  cascade.top = frame;
  cascade.time = time;
  if (++cascade.mark == 0) {
    cascade.mark = 1;  // 0 is no instance's cascade
  }
  cascade.origin = objectId;
  cascade.revisits = 0;
  cascade.deliveries = 0;
  cascade.reported = false;
}

void EndCascade() noexcept { cascade.top = 0; }

}  // namespace

cNestedDelivery::cNestedDelivery(sCascadeVisit& visit, std::int32_t objectId, std::int32_t handlingTime) noexcept {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // A cascade never spans the engine's time: a handler of a later message
  // runs after an unwind that skipped the end of the cascade still open.
  // Within one, the module's own records carry 0 and forwarded ones the time
  // of a message handled in it.
  if (cascade.top == 0 || frame >= cascade.top || handlingTime > cascade.time) {
    BeginCascade(frame, objectId, handlingTime);
    beganCascade = true;
    unwindGuard.Arm(&EndCascade);
  }
  origin = cascade.origin;
  if (visit.cascade != cascade.mark) {
    visit = {cascade.mark, 0};
  }
  const bool reentry = visit.underWay != 0;
  // A cascade's first delivery is nested in nothing the module started.
  if (!beganCascade && frame < LowestNestedFrame()) {
    refusal = eRefusal::Stack;
  } else if (reentry && cascade.revisits >= kMaxCascadeRevisits) {
    refusal = eRefusal::Loop;
  } else if (cascade.deliveries >= kMaxCascadeDeliveries) {
    refusal = eRefusal::FanIn;
  } else {
    cascade.revisits += reentry ? 1 : 0;
    ++cascade.deliveries;
    ++visit.underWay;
    admitted = &visit;
    return;
  }
  firstRefused = !cascade.reported;
  cascade.reported = true;
}

cNestedDelivery::~cNestedDelivery() {
  if (admitted != nullptr) {
    --admitted->underWay;
  }
  if (beganCascade) {
    unwindGuard.Disarm();
    EndCascade();
  }
}
