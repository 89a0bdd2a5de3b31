// The messages the dispatch benchmarks register: the ones TrapRandomTimer
// handles, in its order, "ScriptPtrQuery" first.
#pragma once

namespace bench {

constexpr const char* kRelayMessages[] = {"ScriptPtrQuery", "BeginScript", "TurnOn",
                                          "Timer",          "NowLocked",   "NowUnlocked"};
constexpr const char kRelayScriptName[] = "BenchRelay";

}  // namespace bench
