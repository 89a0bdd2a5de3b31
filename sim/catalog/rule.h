// The lint's rules by name in code: a script's entry in the catalog names the
// rules its needs and its own checks report, and every finding of the lint
// names its rule. What each rule is called, how severe it is and what it
// concerns is its row in the lint's table of rules (sim/lint/rules.h), one row
// per value here and in this order.
#pragma once

namespace sim {

enum class Rule {
  NoteUnknownKey,
  NoteSpaceBeforeEquals,
  NotePrefixCapture,
  NoteDuplicateKey,
  NoteValueNotDecimal,
  NoteValueOutOfRange,
  NoteQuotedVariable,
  NoteUnknownVariable,
  NoteEntryWithoutEquals,
  RandomnessWithoutTargets,
  RelayWithoutTargets,
  RelayRepeatNotPositive,
  RelayRepeatWithoutInterval,
  RandomTimerBoundsReversed,
  RandomTimerNegativeBound,
  UnlinkWithoutMarks,
  FrobInertWithoutMarks,
  FrobInertNotADoor,
  FrobInertWithoutMetaproperty,
  NoPlayer,
  RenderFlashWithoutFlash,
  RenderFlashPlayerWithoutArchetype,
  BloodSwordWithoutParticles,
  ValidatorUnselectableData,
  ValidatorDuplicateNumber,
  RelayCycle,
  RelayDeeperThanGame,
  MarkDataNearMiss,
  LinkNearlyRight,
  NoSimStart,
  MessageNotTaken,
  MessageNeverSent,
  TimeUnit,
  StoredUnknownName,
  ZeroDelayLoop,
  ScriptListedTwice,
  NoteKeyWithoutScript,
  QuestVariableNearMiss,
  RandomTimerWithoutNote,
  StoredClassNotCarried,
  ExpectAfterUntil,
  ItemStartsWithPlayer,
  DisarmWithoutArchetype,
  ExpectDataTextForInteger,
  NoteTimeNegative,
  LockedFromStart,
  LinkExpectNoSuchLink,
};

// How many rules there are: one past the last above.
constexpr int kRuleCount = static_cast<int>(Rule::LinkExpectNoSuchLink) + 1;

}  // namespace sim
