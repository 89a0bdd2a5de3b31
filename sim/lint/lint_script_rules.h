// The scripts' own rules, beyond the links and names they need: each a check
// that a script's entry in the catalog names, run on every object it is on.
#pragma once

#include <string>

#include "sim/catalog/script_catalog.h"
#include "sim/level/level.h"
#include "sim/lint/lint_note.h"
#include "sim/lint/lint_world.h"
#include "sim/text/diagnostics.h"

namespace sim {

// A script of the catalog on one object, as its own rules see it.
struct ScriptSite {
  const World& world;
  const ObjectDecl& object;
  const ScriptDescription& script;
  SourcePos pos;     // where the object names the script
  const Note* note;  // null when the object has none
  Diagnostics& diagnostics;
  std::string on;  // "Script on Object", as findings begin

  NoteReading Read(const std::string& key) const { return ReadAtStart(world, note, key, pos); }
};

void CheckRelayRepeatNotPositive(const ScriptSite& site);
void CheckRelayRepeatWithoutInterval(const ScriptSite& site);
void CheckRandomTimerBoundsReversed(const ScriptSite& site);
// In their own file, lint_negative_delay.cpp: the second for the keys of
// scripts without a rule of their own on negative times.
void CheckRandomTimerNegativeBound(const ScriptSite& site);
void CheckRandomTimerWithoutNote(const ScriptSite& site);
void CheckNoteTimeNegative(const ScriptSite& site);
void CheckFrobInertNotADoor(const ScriptSite& site);
void CheckRenderFlashPlayerWithoutArchetype(const ScriptSite& site);
void CheckValidatorUnselectableData(const ScriptSite& site);
void CheckValidatorDuplicateNumber(const ScriptSite& site);
// In their own file, lint_start_state.cpp: what the level starts with.
void CheckItemStartsWithPlayer(const ScriptSite& site);
void CheckDisarmWithoutArchetype(const ScriptSite& site);
void CheckLockedFromStart(const ScriptSite& site);

}  // namespace sim
