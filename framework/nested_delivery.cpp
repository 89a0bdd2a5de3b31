/*
 * Counts running deliveries through the lifetime of guard objects. A refused guard leaves both
 * counts alone, and the last admitted one to end resets the cascade's count and refusal mark.
 */
#include "framework/nested_delivery.h"

namespace {
// Engine thread only, like every entry into the module.
int underWay = 0;
int startedInCascade = 0;
bool refusedInCascade = false;
}  // namespace

cNestedDelivery::cNestedDelivery() noexcept
    : admitted(underWay < kMaxNestedDeliveries && startedInCascade < kMaxCascadeDeliveries) {
  if (admitted) {
    ++underWay;
    ++startedInCascade;
  } else {
    firstRefused = !refusedInCascade;
    refusedInCascade = true;
  }
}

cNestedDelivery::~cNestedDelivery() {
  if (admitted && --underWay == 0) {
    startedInCascade = 0;
    refusedInCascade = false;
  }
}
