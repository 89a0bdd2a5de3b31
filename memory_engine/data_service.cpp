/*
 * Logs each random draw, with its bounds if it has them, then takes the number from the core's
 * shared random source.
 */
#include "memory_engine/core.h"

namespace memory_engine {

std::int32_t COM_CALL DataService::DrawRandomInt(std::int32_t low, std::int32_t high) {
  core.calls.Record("IDataSrv::DrawRandomInt", {low, high});
  return core.random.DrawInt(low, high);
}

float COM_CALL DataService::DrawRandomReal() {
  core.calls.Record("IDataSrv::DrawRandomReal");
  return core.random.DrawReal();
}

}  // namespace memory_engine
