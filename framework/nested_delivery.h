// Deliveries the module starts (a message sent at once, a relay along links)
// may be made before the engine's call returns. A relay loop among the
// scripts, an object that relays to itself or a cycle through several, would
// then nest without end and overflow the game's stack. Each such delivery is
// counted module-wide while it runs, and only so many may be under way.
#pragma once

// Real contraptions relay through a few objects, a few dozen at most. Each
// nesting costs the module's frames (well under 1 KB) and the engine's own
// delivery frames, which we do not know and take to be a few KB: 64 levels
// at up to 8 KB each use half of a 1 MB main-thread stack.
constexpr int kMaxNestedDeliveries = 64;

// A loop that fans out, an object relaying to two that both relay back,
// doubles its deliveries at each level and would run for ages within that
// depth. So the deliveries started from the first one under way until none
// is (a cascade) are counted too, and only so many admitted: far more than
// any real contraption starts from one message.
constexpr int kMaxCascadeDeliveries = 1024;

// One delivery started by the module, counted for as long as it lives. With
// kMaxNestedDeliveries already under way, or kMaxCascadeDeliveries started in
// its cascade, it is not admitted, nor counted.
class cNestedDelivery {
public:
  cNestedDelivery() noexcept;
  ~cNestedDelivery();
  cNestedDelivery(const cNestedDelivery&) = delete;
  cNestedDelivery& operator=(const cNestedDelivery&) = delete;

  bool Admitted() const noexcept { return admitted; }
  // The first of its cascade not admitted; the others need no report of their own.
  bool FirstRefused() const noexcept { return firstRefused; }

private:
  bool admitted;
  bool firstRefused = false;
};
