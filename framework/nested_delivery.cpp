#include "framework/nested_delivery.h"

#include "framework/stack_room.h"

std::uint32_t g_messagesDispatched = 0;
sCascade g_cascade{};

namespace {

void BeginCascade(std::uintptr_t frame, std::int32_t objectId, std::int32_t time) {
  g_cascade.top = frame;
  g_cascade.time = time;
  if (++g_cascade.mark == 0) {
    g_cascade.mark = 1;  // 0 is no instance's cascade
  }
  g_cascade.origin = objectId;
  g_cascade.revisits = 0;
  g_cascade.deliveries = 0;
  g_cascade.reported = false;
}

void EndCascade() noexcept { g_cascade.top = 0; }

}  // namespace

cNestedDelivery::cNestedDelivery(sCascadeVisit& visit, std::int32_t objectId, std::int32_t handlingTime) noexcept {
  const auto frame = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
  // A cascade never spans the engine's time: a handler of a later message
  // runs after an unwind that skipped the end of the cascade still open.
  // Within one, the module's own records carry 0 and forwarded ones the time
  // of a message handled in it.
  if (g_cascade.top == 0 || frame >= g_cascade.top || handlingTime > g_cascade.time) {
    BeginCascade(frame, objectId, handlingTime);
    beganCascade = true;
    unwindGuard.Arm(&EndCascade);
  }
  origin = g_cascade.origin;
  if (visit.cascade != g_cascade.mark) {
    visit = {g_cascade.mark, 0};
  }
  const bool reentry = visit.underWay != 0;
  // A cascade's first delivery is nested in nothing the module started.
  if (!beganCascade && frame < LowestNestedFrame()) {
    refusal = eRefusal::Stack;
  } else if (reentry && g_cascade.revisits >= kMaxCascadeRevisits) {
    refusal = eRefusal::Loop;
  } else if (g_cascade.deliveries >= kMaxCascadeDeliveries) {
    refusal = eRefusal::FanIn;
  } else {
    g_cascade.revisits += reentry ? 1 : 0;
    ++g_cascade.deliveries;
    ++visit.underWay;
    admitted = &visit;
    return;
  }
  firstRefused = !g_cascade.reported;
  g_cascade.reported = true;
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
