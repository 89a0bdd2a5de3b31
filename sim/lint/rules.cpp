/*
 * Keeps one table of lint rules and turns a rule plus a message into a diagnostic. The enum value
 * of a rule doubles as its index in the table, so the rows have to stand in the enum's order. A
 * finding enters through one of the two `Report` overloads: the shorter takes the severity from
 * the rule's row and hands on to the longer, which takes the name from that row and adds the
 * finding to the caller's diagnostics. The table is shared, built on first use and constant
 * afterwards, so lookups need no setup call.
 */
#include "sim/lint/rules.h"

#include "sim/lint/lint_script_rules.h"

namespace sim {

namespace {

using S = Severity;

// These labels go into the `concerns` lists beside plain script names, so their spelling has to
// stay the same as the list given with `RuleRow`. They are namespace-scope strings that the table
// copies when it is built, so the first call of `RuleTable` must come after they are constructed,
// not from another file's static initializer.
const std::string kObjects = "[[object]]";
const std::string kNote = "note";
const std::string kLinks = "[[link]]";
const std::string kSteps = "[[step]]";
const std::string kExpectations = "[[expect]]";

}  // namespace

// The table is a function-local static: the first call builds it, later calls return the same
// array, and references to its rows stay valid until the program's static objects are destroyed.
const std::array<RuleRow, kRuleCount>& RuleTable() {
  // The array's length is deduced from the rows listed, which is why each one spells out
  // `RuleRow`. A row with four values leaves `check` null, as `relay-cycle` does; a script's own
  // rule adds its function as the fifth, as `relay-repeat-not-positive` does. A new rule needs its
  // row at the same position as its enumerator.
  static const std::array rows{
      RuleRow{Rule::NoteUnknownKey, "note-unknown-key", S::Warning, {kNote}},
      RuleRow{Rule::NoteSpaceBeforeEquals, "note-space-before-equals", S::Warning, {kNote}},
      RuleRow{Rule::NotePrefixCapture, "note-prefix-capture", S::Warning, {kNote}},
      RuleRow{Rule::NoteDuplicateKey, "note-duplicate-key", S::Warning, {kNote}},
      RuleRow{Rule::NoteValueNotDecimal, "note-value-not-decimal", S::Warning, {kNote}},
      RuleRow{Rule::NoteValueOutOfRange, "note-value-out-of-range", S::Warning, {kNote}},
      RuleRow{Rule::NoteQuotedVariable, "note-quoted-variable", S::Warning, {kNote}},
      RuleRow{Rule::NoteUnknownVariable, "note-unknown-variable", S::Warning, {kNote}},
      RuleRow{Rule::NoteEntryWithoutEquals, "note-entry-without-equals", S::Warning, {kNote}},
      RuleRow{Rule::RandomnessWithoutTargets, "randomness-without-targets", S::Error, {"TrapRandomness"}},
      RuleRow{Rule::RelayWithoutTargets,
              "relay-without-targets",
              S::Warning,
              {"TrapRandomTimer", "TrapRelayRepeat", "TolvaneObjective", "TolvaneValidator"}},
      // A warning where "repeat" comes from a quest variable, which a step may still raise.
      RuleRow{Rule::RelayRepeatNotPositive,
              "relay-repeat-not-positive",
              S::Error,
              {"TrapRelayRepeat"},
              &CheckRelayRepeatNotPositive},
      RuleRow{Rule::RelayRepeatWithoutInterval,
              "relay-repeat-without-interval",
              S::Warning,
              {"TrapRelayRepeat"},
              &CheckRelayRepeatWithoutInterval},
      RuleRow{Rule::RandomTimerBoundsReversed,
              "random-timer-bounds-reversed",
              S::Warning,
              {"TrapRandomTimer"},
              &CheckRandomTimerBoundsReversed},
      RuleRow{Rule::RandomTimerNegativeBound,
              "random-timer-negative-bound",
              S::Warning,
              {"TrapRandomTimer"},
              &CheckRandomTimerNegativeBound},
      RuleRow{Rule::UnlinkWithoutMarks, "unlink-without-marks", S::Warning, {"UnlinkOnContained"}},
      RuleRow{Rule::FrobInertWithoutMarks, "frob-inert-without-marks", S::Warning, {"DoorFrobInert"}},
      RuleRow{Rule::FrobInertNotADoor, "frob-inert-not-a-door", S::Warning, {"DoorFrobInert"}, &CheckFrobInertNotADoor},
      RuleRow{Rule::FrobInertWithoutMetaproperty, "frob-inert-without-metaproperty", S::Error, {"DoorFrobInert"}},
      RuleRow{Rule::NoPlayer,
              "no-player",
              S::Error,
              {"UnlinkOnContained", "TrapDisarmPlayer", "TrapRenderFlash", "BloodSword"}},
      RuleRow{Rule::RenderFlashWithoutFlash, "render-flash-without-flash", S::Error, {"TrapRenderFlash"}},
      RuleRow{Rule::RenderFlashPlayerWithoutArchetype,
              "render-flash-player-without-archetype",
              S::Error,
              {"TrapRenderFlash"},
              &CheckRenderFlashPlayerWithoutArchetype},
      RuleRow{Rule::BloodSwordWithoutParticles, "blood-sword-without-particles", S::Warning, {"BloodSword"}},
      RuleRow{Rule::ValidatorUnselectableData,
              "validator-unselectable-data",
              S::Warning,
              {"TolvaneValidator"},
              &CheckValidatorUnselectableData},
      RuleRow{Rule::ValidatorDuplicateNumber,
              "validator-duplicate-number",
              S::Warning,
              {"TolvaneValidator"},
              &CheckValidatorDuplicateNumber},
      // A warning where the loop ends by chance.
      RuleRow{Rule::RelayCycle, "relay-cycle", S::Error, {kLinks}},
      RuleRow{Rule::RelayDeeperThanGame, "relay-deeper-than-game", S::Warning, {kLinks}},
      RuleRow{Rule::MarkDataNearMiss, "mark-data-near-miss", S::Warning, {kLinks}},
      // As severe as the lack of the link it stands for.
      RuleRow{Rule::LinkNearlyRight, "link-nearly-right", S::Warning, {kLinks}},
      RuleRow{Rule::NoSimStart, "no-sim-start", S::Warning, {kSteps}},
      RuleRow{Rule::MessageNotTaken, "message-not-taken", S::Warning, {kSteps}},
      RuleRow{Rule::MessageNeverSent, "message-never-sent", S::Warning, {kExpectations}},
      RuleRow{Rule::TimeUnit, "time-unit", S::Warning, {kNote, kSteps}},
      RuleRow{Rule::StoredUnknownName, "stored-unknown-name", S::Error, {kExpectations}},
      RuleRow{Rule::ZeroDelayLoop, "zero-delay-loop", S::Warning, {"TrapRandomTimer", kLinks}},
      RuleRow{Rule::ScriptListedTwice, "script-listed-twice", S::Warning, {kObjects}},
      RuleRow{Rule::NoteKeyWithoutScript, "note-key-without-script", S::Warning, {kNote}},
      RuleRow{Rule::QuestVariableNearMiss, "quest-variable-near-miss", S::Warning, {kNote, kSteps}},
      RuleRow{Rule::RandomTimerWithoutNote,
              "random-timer-without-note",
              S::Warning,
              {"TrapRandomTimer"},
              &CheckRandomTimerWithoutNote},
      RuleRow{Rule::StoredClassNotCarried, "stored-class-not-carried", S::Error, {kExpectations}},
      // A warning: `run --until` may still reach it.
      RuleRow{Rule::ExpectAfterUntil, "expect-after-until", S::Warning, {kExpectations}},
      RuleRow{Rule::ItemStartsWithPlayer,
              "item-starts-with-player",
              S::Warning,
              {"UnlinkOnContained", "BloodSword"},
              &CheckItemStartsWithPlayer},
      // A warning: "TurnOff" still hands back whatever the object holds.
      RuleRow{Rule::DisarmWithoutArchetype,
              "disarm-without-archetype",
              S::Warning,
              {"TrapDisarmPlayer"},
              &CheckDisarmWithoutArchetype},
      RuleRow{Rule::ExpectDataTextForInteger, "expect-data-text-for-integer", S::Error, {kExpectations}},
      RuleRow{Rule::NoteTimeNegative, "note-time-negative", S::Warning, {kNote}},
      RuleRow{Rule::LockedFromStart,
              "locked-from-start",
              S::Warning,
              {"TrapRandomness", "TrapRandomTimer", "TolvaneObjective"},
              &CheckLockedFromStart},
      RuleRow{Rule::LinkExpectNoSuchLink, "link-expect-no-such-link", S::Warning, {kExpectations}},
  };
  // Catches a missing or surplus row at compile time, but not a wrong order: with two neighbouring
  // rows swapped the count still matches, and findings of either rule would carry the other's name
  // and default severity.
  static_assert(std::tuple_size<decltype(rows)>::value == kRuleCount, "one row per rule");
  return rows;
}

// Indexes straight by enum value without a bounds check or a comparison with the row's own `rule`
// field, so it relies on enumerators that count up from 0 without gaps and on the table's order.
const RuleRow& Row(Rule rule) { return RuleTable()[static_cast<std::size_t>(rule)]; }

// Suits rules whose findings are equally sure: a `ZeroDelayLoop` finding comes out as a warning
// because its row says so.
void Report(Diagnostics& diagnostics, Rule rule, SourcePos pos, const std::string& text) {
  Report(diagnostics, rule, Row(rule).severity, pos, text);
}

// The severity passed in overrides the row's, which is not consulted: a `RelayCycle` finding can
// be added as a warning although its row says error. The rule's name travels as a separate
// argument, so `text` should not repeat it.
void Report(Diagnostics& diagnostics, Rule rule, Severity severity, SourcePos pos, const std::string& text) {
  diagnostics.Add(severity, pos, text, Row(rule).name);
}

}  // namespace sim
