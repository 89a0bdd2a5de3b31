// Message sequences on a small level with all ten scripts: after every step
// every reference the module was handed is given back, no engine block is
// live and the engine saw no misuse; relay loops end by chance or at the
// module's loop limit, and nothing the scripts are sent or meet crashes them.
//
// Input: the steps of world_steps.h, one after the other, at most kMaxSteps.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/engine_balance.h"
#include "fuzz/fuzz_failure.h"
#include "fuzz/fuzz_world.h"
#include "fuzz/input_bytes.h"
#include "fuzz/world_steps.h"

namespace {
// Longer sequences find little more and run slower.
constexpr int kMaxSteps = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzWorld world;
  RequireBalanced(world.engine, "building the world");
  // Nothing reads the logs here; kept, they would cost most of the time.
  world.engine.KeepCalls(false);
  world.engine.KeepEffects(false);
  world.engine.ClearCalls();
  world.engine.ClearEffects();
  InputBytes input(data, size);
  for (int step = 1; step <= kMaxSteps && !input.AtEnd(); ++step) {
    const StepDone done = RunStep(world, input);
    if (const auto imbalance = Imbalance(world.engine)) {
      FuzzFailure(*imbalance + " after step " + std::to_string(step) + ", " + done.name);
    }
    if (done.worldStopped || world.engine.CallsMade() > kCallsPerSequence) {
      break;
    }
  }
  world.engine.ReleaseScripts();
  RequireBalanced(world.engine, "releasing the scripts");
  return 0;
}
