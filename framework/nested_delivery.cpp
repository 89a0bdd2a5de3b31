#include "framework/nested_delivery.h"

#include "framework/stack_room.h"

std::uint32_t g_messagesDispatched = 0;

namespace {

// Engine thread only, like every entry into the module; constant-initialised.
struct sCascade {
  // The frame of its first delivery, 0 when none is under way. Stacks grow
  // down: a delivery at or above this frame is not inside the cascade.
  std::uintptr_t top;
  CascadeMark mark;  // of the cascade under way, or of the last one
  std::int32_t origin;
  std::int32_t revisits;
  bool reported;  // its first refusal was reported
};
sCascade cascade{};

// Also when the last cascade never ended: an engine that recovers from a
// fault by unwinding through the module's frames skips their destructors, and
// the next delivery from where that cascade began starts afresh.
void BeginCascade(std::uintptr_t frame, std::int32_t objectId) {
  cascade.top = frame;
  if (++cascade.mark == 0) {
    cascade.mark = 1;  // 0 is no instance's cascade
  }
  cascade.origin = objectId;
  cascade.revisits = 0;
  cascade.reported = false;
}

}  // namespace

cNestedDelivery::cNestedDelivery(CascadeMark& mark, std::int32_t objectId) noexcept {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  if (cascade.top == 0 || frame >= cascade.top) {
    BeginCascade(frame, objectId);
    beganCascade = true;
  }
  origin = cascade.origin;
  const std::uintptr_t floor = StackFloor();
  const bool revisit = mark == cascade.mark;
  if (floor != 0 && frame < floor + kStackMargin) {
    refusal = eRefusal::Stack;
  } else if (revisit && cascade.revisits >= kMaxCascadeRevisits) {
    refusal = eRefusal::Loop;
  } else {
    cascade.revisits += revisit ? 1 : 0;
    mark = cascade.mark;
    return;
  }
  firstRefused = !cascade.reported;
  cascade.reported = true;
}

cNestedDelivery::~cNestedDelivery() {
  if (beganCascade) {
    cascade.top = 0;
  }
}
