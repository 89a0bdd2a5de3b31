// The messages the dispatch benchmarks register besides "ScriptPtrQuery":
// the ones TrapRandomTimer handles, in its order.
#pragma once

namespace bench {

constexpr const char* kRelayMessages[] = {"BeginScript", "TurnOn", "Timer", "NowLocked", "NowUnlocked"};
constexpr const char kRelayScriptName[] = "BenchRelay";

}  // namespace bench
