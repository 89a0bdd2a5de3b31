#include "sim/script_catalog.h"

namespace sim {

const std::vector<ScriptDescription>& ScriptCatalog() {
  static const std::vector<ScriptDescription> catalog = {
      {"TrapRandomness", "", {"TurnOn", "TurnOff"}, {}, {{"ControlDevice", "from this object", "", ""}}, {}, {}},
      {"TrapRandomTimer",
       "",
       {"BeginScript", "TurnOn", "Timer", "NowLocked", "NowUnlocked"},
       {{"min_time", "0", "ms", ""}, {"max_time", "0", "ms", ""}},
       {{"ControlDevice", "from this object", "", ""}},
       {},
       {{"cScr_RandomTimer", "m_iDeferred", ""}, {"cScr_RandomTimer", "m_hTimerHandle", ""}}},
      {"TrapRelayRepeat", "", {}, {}, {}, {}, {}},
      {"UnlinkOnContained", "", {}, {}, {}, {}, {}},
      {"DoorFrobInert", "", {}, {}, {}, {}, {}},
      {"TrapDisarmPlayer", "", {}, {}, {}, {}, {}},
      {"TolvaneObjective", "", {}, {}, {}, {}, {}},
      {"TrapRenderFlash", "", {}, {}, {}, {}, {}},
      {"BloodSword", "", {}, {}, {}, {}, {}},
      {"TolvaneValidator", "", {}, {}, {}, {}, {}},
  };
  return catalog;
}

std::vector<std::string> ScriptNames() {
  std::vector<std::string> names;
  for (const ScriptDescription& script : ScriptCatalog()) {
    names.push_back(script.name);
  }
  return names;
}

}  // namespace sim
