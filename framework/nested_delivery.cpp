#include "framework/nested_delivery.h"

namespace {
// Engine thread only, like every entry into the module.
int underWay = 0;
}  // namespace

cNestedDelivery::cNestedDelivery() noexcept : admitted(underWay < kMaxNestedDeliveries) {
  if (admitted) {
    ++underWay;
  }
}

cNestedDelivery::~cNestedDelivery() {
  if (admitted) {
    --underWay;
  }
}
