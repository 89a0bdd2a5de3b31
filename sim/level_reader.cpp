/*
 * Turns the TOML text of a level into a Level and reports what is wrong with it on the way.
 * ReadLevelFile loads the bytes and passes them to ReadLevel, which parses them, lets Reader copy
 * table after table into the Level, and then has CheckReferences look at the names in the result.
 * Faults go to one shared Diagnostics and reading carries on after them, so a single run can show
 * several; a piece that cannot be built is left out, and ReadLevel withholds the whole level if an
 * error was recorded. Steps and expectations are driven by two tables of keys, which must stay in
 * line with the branches in ReadAction, ReadExpectation and ReadStateCheck.
 */
#include "sim/level_reader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "sim/level_references.h"
#include "sim/nearest.h"
#include "sim/toml_fields.h"

namespace sim {

namespace {

// The tables a step may name, with the keys that go with each action.
struct ActionKeys {
  // The key that both selects the action and carries its main argument, as in take = "Key".
  const char* action;
  // Further keys that may stand beside the action; a key outside this list is passed to
  // Fields::Allow as not permitted.
  std::vector<std::string> companions;
};
// "at" is missing here because ReadStep adds it for each action. An entry added here also needs a
// branch in ReadAction, whose last line takes whatever is left as "destroy".
const std::vector<ActionKeys> kStepActions = {{"sim", {}},        {"send", {"to", "from", "data"}},
                                              {"take", {}},       {"drop", {}},
                                              {"put", {"into"}},  {"lock", {}},
                                              {"unlock", {}},     {"open", {}},
                                              {"close", {}},      {"slay", {}},
                                              {"destroy", {}},    {"quest", {}},
                                              {"save_reload", {}}};

// Unlike the steps, each kind lists its own time keys: "within" and "never" suit things that
// happen, while a state check is made at one moment and takes just "at".
const std::vector<ActionKeys> kExpectKinds = {{"message", {"to", "from", "data", "at", "within", "never"}},
                                              {"debug", {"at", "within", "never"}},
                                              {"effect", {"object", "name", "at", "within", "never"}},
                                              {"door", {"state", "at"}},
                                              {"locked", {"value", "at"}},
                                              {"link", {"from", "to", "data", "exists", "at"}},
                                              {"contains", {"item", "exists", "at"}},
                                              {"property", {"object", "value", "exists", "at"}},
                                              {"metaproperty", {"object", "exists", "at"}},
                                              {"stored", {"object", "class", "value", "exists", "at"}}};

// What an "effect" expectation can look for: the trace's kinds of event
// other than messages, debug lines, steps and problems.
const std::vector<std::string> kEffectKinds = {"link_created",   "link_destroyed",  "property",        "metaproperty",
                                               "door",           "timer_scheduled", "timer_cancelled", "sound",
                                               "sounds_stopped", "camera",          "flash",           "particles"};

// The first key of the table that is one of the choices, and whether a
// second one is there too.
std::vector<const ActionKeys*> Present(const Fields& fields, const std::vector<ActionKeys>& choices) {
  std::vector<const ActionKeys*> present;
  // Matches come in the order of the choices, not of the file: a step with "put" written before
  // "take" yields "take" first. The pointers lead into the choices, so that vector must outlive
  // the result.
  for (const ActionKeys& choice : choices) {
    if (fields.Has(choice.action)) {
      present.push_back(&choice);
    }
  }
  return present;
}

std::string ChoiceList(const std::vector<ActionKeys>& choices) {
  std::string list;
  for (const ActionKeys& choice : choices) {
    // The separator goes in front of each entry but the first, so the list grows as "sim", then
    // "sim, send", with no comma left at the end.
    list += (list.empty() ? "" : ", ") + std::string(choice.action);
  }
  return list;
}

// Every action and companion key, for suggestions when no action is known.
std::vector<std::string> AllKeys(const std::vector<ActionKeys>& choices, std::vector<std::string> keys) {
  // The keys passed in stay at the front: {"at"} becomes at, sim, send, to, from, data and so on.
  for (const ActionKeys& choice : choices) {
    keys.emplace_back(choice.action);
    keys.insert(keys.end(), choice.companions.begin(), choice.companions.end());
  }
  return keys;
}

// The one kind of a step or expectation; reports none or several.
const ActionKeys* OneOf(Fields& fields, const std::vector<ActionKeys>& choices, const char* noun,
                        Diagnostics& diagnostics) {
  const auto present = Present(fields, choices);
  // Companion keys do not count as an action, so a step that has just "at" and "to" ends up here.
  if (present.empty()) {
    diagnostics.Error(fields.Pos(),
                      "this " + std::string(noun) + " has nothing to do; give it one of: " + ChoiceList(choices));
    return nullptr;
  }
  if (present.size() > 1) {
    // The error points at the second match. With three actions present the message still names the
    // first two, and the next run reports what remains.
    diagnostics.Error(fields.KeyPos(present[1]->action), "this " + std::string(noun) + " has two actions, \"" +
                                                             present[0]->action + "\" and \"" + present[1]->action +
                                                             "\"; split it into two " + noun + "s");
    return nullptr;
  }
  return present[0];
}

// Holds references for the length of one Read; both the diagnostics and the level belong to the
// caller and must outlive it.
class Reader {
public:
  Reader(Diagnostics& diagnostics, Level& level) : diagnostics(diagnostics), level(level) {}

  void Read(const toml::table& root) {
    Fields top(root, "the level", diagnostics);
    top.Allow({"seed", "until", "metaproperties", "quest", "archetype", "object", "link", "step", "expect"});
    if (const auto seed = top.Int32("seed")) {
      // A negative seed is accepted and wraps modulo 2^32, so -1 becomes 4294967295.
      level.seed = static_cast<std::uint32_t>(seed->value);
    }
    // Without the key the field stays empty, which keeps "not given" apart from a time of 0.
    if (const auto until = top.Time("until")) {
      level.until = until->value;
    }
    level.metaproperties = top.TextList("metaproperties");
    if (const toml::table* quest = top.Table("quest")) {
      level.quest = QuestVars(*quest);
    }
    // Each array is read as a whole, so order in the file survives within one kind but not between
    // kinds. That does no harm to names, as they are looked up after everything is read: an object
    // may contain one that is written further down.
    EachTable(root, "archetype", [&](Fields& fields) { ReadArchetype(fields); });
    EachTable(root, "object", [&](Fields& fields) { ReadObject(fields); });
    EachTable(root, "link", [&](Fields& fields) { ReadLink(fields); });
    EachTable(root, "step", [&](Fields& fields) { ReadStep(fields); });
    EachTable(root, "expect", [&](Fields& fields) { ReadExpectation(fields); });
  }

private:
  // Each table of a [[name]] array.
  template <class ReadOne>
  void EachTable(const toml::table& root, const std::string& name, ReadOne readOne) {
    const toml::node* node = root.get(name);
    // A section that is not there is no error; the matching list just stays empty.
    if (node == nullptr) {
      return;
    }
    const auto* tables = node->as_array();
    // One element that is not a table rejects the whole array. The loop below depends on this,
    // because it dereferences as_table() without a test.
    if (tables == nullptr || !tables->is_array_of_tables()) {
      diagnostics.Error(PosOf(node->source()), "\"" + name + "\" must be written as [[" + name + "]] tables");
      return;
    }
    for (const toml::node& table : *tables) {
      Fields fields(*table.as_table(), "[[" + name + "]]", diagnostics);
      readOne(fields);
    }
  }

  // Serves both the level's own "quest" table and the "quest" action of a step, so the two accept
  // the same values.
  std::vector<QuestVarDecl> QuestVars(const toml::table& table) {
    std::vector<QuestVarDecl> vars;
    for (const auto& [key, node] : table) {
      const std::string name(key.str());
      const auto value = ReadValue(node, name, diagnostics);
      // Skips just this variable; the remaining ones are still read and can report their own
      // errors.
      if (!value) {
        continue;
      }
      if (const auto* integer = std::get_if<std::int32_t>(&value->value)) {
        // The name keeps the place of the key and the value its own place, so a later message can
        // point at either.
        vars.push_back(QuestVarDecl{{name, PosOf(key.source())}, {*integer, value->pos}});
      } else {
        diagnostics.Error(value->pos, "quest variable \"" + name + "\" must be an integer");
      }
    }
    return vars;
  }

  void ReadArchetype(Fields& fields) {
    fields.Allow({"name", "parent", "id"});
    ArchetypeDecl archetype;
    archetype.pos = fields.Pos();
    const auto name = fields.Text("name", true);
    archetype.parent = fields.Text("parent");
    archetype.id = fields.Int32("id");
    // Zero is refused along with the positive numbers; -1 is the first id that passes. The
    // archetype is dropped, but the recorded error already keeps the level from being returned.
    if (archetype.id && archetype.id->value >= 0) {
      diagnostics.Error(archetype.id->pos, "archetype ids are negative; write e.g. id = -59");
      return;
    }
    // Tested after the other fields have been read, so a missing name does not hide faults in
    // "parent" or "id".
    if (name) {
      archetype.name = *name;
      level.archetypes.push_back(std::move(archetype));
    }
  }

  void ReadObject(Fields& fields) {
    fields.Allow(
        {"name", "archetype", "scripts", "note", "locked", "door", "contains", "metaproperties", "properties"});
    ObjectDecl object;
    object.pos = fields.Pos();
    const auto name = fields.Text("name", true);
    object.archetype = fields.Text("archetype");
    object.scripts = fields.TextList("scripts");
    object.note = fields.Text("note");
    object.locked = fields.Bool("locked");
    object.door = fields.Text("door");
    // The object is still added after this error. Leaving it out would make each use of its name
    // look undefined and bury the real fault under others.
    if (object.door && object.door->value != "closed" && object.door->value != "open") {
      diagnostics.Error(object.door->pos, "\"door\" is \"closed\" or \"open\", not \"" + object.door->value + "\"");
    }
    object.contains = fields.TextList("contains");
    object.metaproperties = fields.TextList("metaproperties");
    if (const toml::table* properties = fields.Table("properties")) {
      // toml++ walks a table in the order of its keys, not of the file, so the properties are
      // stored in that order.
      for (const auto& [key, node] : *properties) {
        const std::string property(key.str());
        // A property whose value cannot be read is left out, while the object and its other
        // properties are kept.
        if (auto value = ReadValue(node, property, diagnostics)) {
          object.properties.push_back(PropertyDecl{{property, PosOf(key.source())}, std::move(*value)});
        }
      }
    }
    // Without a name nothing could refer to the object, so it is dropped, though its other fields
    // have been examined by now.
    if (name) {
      object.name = *name;
      level.objects.push_back(std::move(object));
    }
  }

  void ReadLink(Fields& fields) {
    fields.Allow({"flavor", "from", "to", "data"});
    const auto flavor = fields.Text("flavor", true);
    const auto from = fields.Text("from", true);
    const auto to = fields.Text("to", true);
    const auto data = fields.Text("data");
    // All three required keys are read before this test, so a link that lacks two of them can
    // report both in one run.
    if (flavor && from && to) {
      level.links.push_back(LinkDecl{*flavor, *from, *to, data, fields.Pos()});
    }
  }

  // Keys of the action's own and "at"; reports the others.
  static std::vector<std::string> KeysOf(const ActionKeys* kind, const std::vector<ActionKeys>& choices,
                                         std::vector<std::string> always) {
    // With no single action known, the keys of all actions are allowed. Otherwise an ordinary
    // companion such as "into" would be reported on top of the missing or doubled action.
    if (kind == nullptr) {
      return AllKeys(choices, std::move(always));
    }
    // For "put" with {"at"} the result is at, put, into; a "from" in the same step is therefore
    // not allowed, although "send" takes it.
    always.emplace_back(kind->action);
    always.insert(always.end(), kind->companions.begin(), kind->companions.end());
    return always;
  }

  void ReadStep(Fields& fields) {
    const ActionKeys* kind = OneOf(fields, kStepActions, "step", diagnostics);
    fields.Allow(KeysOf(kind, kStepActions, {"at"}));
    // Read before the early return below, so a step with no usable action still has its time
    // checked.
    const auto at = fields.Time("at", true);
    if (kind == nullptr) {
      return;
    }
    auto action = ReadAction(fields, kind->action);
    // A step needs both parts; if either failed, its error is already recorded and the step is
    // left out.
    if (at && action) {
      level.steps.push_back(Step{*at, std::move(*action), fields.Pos()});
    }
  }

  // Builds the action for a kind that OneOf has picked, so the key itself is known to be present.
  // An empty result means that the step cannot be built.
  std::optional<Action> ReadAction(Fields& fields, const std::string& kind) {
    if (kind == "sim") {
      const auto state = fields.Text("sim");
      if (state && (state->value == "start" || state->value == "stop")) {
        return SimAction{state->value == "start"};
      }
      if (state) {
        diagnostics.Error(state->pos, "\"sim\" is \"start\" or \"stop\", not \"" + state->value + "\"");
      }
      return std::nullopt;
    }
    if (kind == "send") {
      auto message = fields.Text("send");
      auto to = fields.Text("to", true);
      if (!message || !to) {
        return std::nullopt;
      }
      // Braces evaluate their parts from left to right, so "from" is read before "data". Both are
      // optional and stay empty when not given.
      return SendAction{*message, *to, fields.Text("from"), fields.Value("data")};
    }
    if (kind == "put") {
      auto item = fields.Text("put");
      auto into = fields.Text("into", true);
      if (!item || !into) {
        return std::nullopt;
      }
      return PutAction{*item, *into};
    }
    if (kind == "quest") {
      const toml::table* vars = fields.Table("quest");
      if (vars == nullptr) {
        return std::nullopt;
      }
      return QuestAction{QuestVars(*vars)};
    }
    if (kind == "save_reload") {
      const auto flag = fields.Bool("save_reload");
      // Only true has a meaning; false is reported instead of being silently treated as a step
      // that does nothing.
      if (flag && !flag->value) {
        diagnostics.Error(flag->pos, "\"save_reload\" only takes true; remove the step to skip it");
      }
      return flag && flag->value ? std::optional<Action>(SaveReloadAction{}) : std::nullopt;
    }
    // The remaining actions all have the same form, with the action's key holding the name of one
    // object.
    const auto object = fields.Text(kind);
    if (!object) {
      return std::nullopt;
    }
    if (kind == "take") {
      return TakeAction{*object};
    }
    if (kind == "drop") {
      return DropAction{*object};
    }
    if (kind == "lock" || kind == "unlock") {
      // Two keys share one type: "lock" gives locked = true and "unlock" gives false. "open" and
      // "close" below work the same way.
      return LockAction{*object, kind == "lock"};
    }
    if (kind == "open" || kind == "close") {
      return DoorAction{*object, kind == "open"};
    }
    if (kind == "slay") {
      return SlayAction{*object};
    }
    // Reached by "destroy" as the one kind left over, so a new action needs its branch above this
    // line.
    return DestroyAction{*object};
  }

  // Folds "at" and "within" into one window. With neither key the window stays empty, which stands
  // for any time in the run.
  Timing ReadTiming(Fields& fields) {
    Timing timing;
    const auto at = fields.Time("at");
    timing.window = fields.Window("within");
    if (at && timing.window) {
      diagnostics.Error(fields.KeyPos("within"), "give \"at\" or \"within\", not both");
    }
    if (at) {
      // A single moment is a window of no width: an "at" of 1500 ms becomes from 1500 to 1500. If
      // "within" was given too, this replaces it, but the error above has already been recorded.
      timing.window = TimeWindow{at->value, at->value};
    }
    if (const auto never = fields.Bool("never")) {
      timing.never = never->value;
      // Tests the value and not just the key, so never = false beside "at" is accepted.
      if (at && never->value) {
        diagnostics.Error(never->pos, "\"never\" goes with \"within\" or alone, not with \"at\"");
      }
    }
    return timing;
  }

  // The comparison is exact, including case, and a failure lists all the kinds after the nearest
  // suggestion.
  bool KnownEffect(const Located<std::string>& kind) {
    if (std::find(kEffectKinds.begin(), kEffectKinds.end(), kind.value) != kEffectKinds.end()) {
      return true;
    }
    std::string list;
    for (const std::string& known : kEffectKinds) {
      list += (list.empty() ? "" : ", ") + known;
    }
    diagnostics.Error(kind.pos, "no effect is called \"" + kind.value + "\"" + DidYouMean(kind.value, kEffectKinds) +
                                    "; the effects are " + list);
    return false;
  }

  // A flag that defaults to true, e.g. "exists".
  static bool FlagOr(const std::optional<Located<bool>>& flag, bool otherwise) {
    return flag ? flag->value : otherwise;
  }

  void ReadExpectation(Fields& fields) {
    const ActionKeys* kind = OneOf(fields, kExpectKinds, "expectation", diagnostics);
    // No key is added for every kind here, since the table already lists "at" where it applies.
    fields.Allow(KeysOf(kind, kExpectKinds, {}));
    if (kind == nullptr) {
      return;
    }
    const std::string what = kind->action;
    // The value of the kind's own key. Its meaning depends on the kind: a message name, a part of
    // a debug line, a door, a link flavor or a property name.
    auto subject = fields.Text(what);
    std::optional<Expectation> expectation;
    if (what == "message") {
      auto to = fields.Text("to", true);
      // Read ahead of the test below, so faulty times are reported even when "to" is missing.
      Timing timing = ReadTiming(fields);
      if (subject && to) {
        expectation = Expectation{MessageExpectation{*subject, *to, fields.Text("from"), fields.Value("data"), timing},
                                  fields.Pos()};
      }
    } else if (what == "debug") {
      Timing timing = ReadTiming(fields);
      if (subject) {
        expectation = Expectation{DebugExpectation{*subject, timing}, fields.Pos()};
      }
    } else if (what == "effect") {
      Timing timing = ReadTiming(fields);
      if (subject && KnownEffect(*subject)) {
        expectation =
            Expectation{EffectExpectation{*subject, fields.Text("object"), fields.Text("name"), timing}, fields.Pos()};
      }
    } else {
      const auto at = fields.Time("at");
      auto check = ReadStateCheck(fields, what, subject);
      if (check) {
        // An absent "at" is passed on as empty and not as 0, because empty means the end of the
        // run while 0 would be its start.
        expectation = Expectation{StateExpectation{at ? std::optional(at->value) : std::nullopt, std::move(*check)},
                                  fields.Pos()};
      }
    }
    if (expectation) {
      level.expectations.push_back(std::move(*expectation));
    }
  }

  std::optional<StateCheck> ReadStateCheck(Fields& fields, const std::string& what,
                                           const std::optional<Located<std::string>>& subject) {
    if (what == "locked") {
      const auto object = fields.Text("locked");
      const auto value = fields.Bool("value");
      // "value" may be left out, so locked = "Chest" alone checks that the chest is locked.
      return object ? std::optional<StateCheck>(LockedCheck{*object, FlagOr(value, true)}) : std::nullopt;
    }
    if (what == "door") {
      const auto state = fields.Text("state", true);
      // Accepts the two moving states as well, unlike the "door" key of an object, which sets only
      // a resting state.
      if (state && state->value != "closed" && state->value != "open" && state->value != "closing" &&
          state->value != "opening") {
        diagnostics.Error(state->pos, "\"state\" is one of \"closed\", \"open\", \"closing\", \"opening\"");
        return std::nullopt;
      }
      return subject && state ? std::optional<StateCheck>(DoorCheck{*subject, *state}) : std::nullopt;
    }
    // Read after "locked" and "door" because those two kinds do not take "exists".
    const bool exists = FlagOr(fields.Bool("exists"), true);
    if (what == "link") {
      const auto from = fields.Text("from", true);
      const auto to = fields.Text("to", true);
      return subject && from && to
                 ? std::optional<StateCheck>(LinkCheck{*subject, *from, *to, fields.Text("data"), exists})
                 : std::nullopt;
    }
    if (what == "contains") {
      const auto item = fields.Text("item", true);
      return subject && item ? std::optional<StateCheck>(ContainsCheck{*subject, *item, exists}) : std::nullopt;
    }
    const auto object = fields.Text("object", true);
    if (what == "metaproperty") {
      // The kind's key names the metaproperty and "object" its carrier, so the two change places
      // on the way into the struct. The property and stored checks do the same.
      return subject && object ? std::optional<StateCheck>(MetapropertyCheck{*object, *subject, exists}) : std::nullopt;
    }
    if (what == "property") {
      auto value = RequiredUnlessAbsent(fields, exists, fields.Value("value"));
      // A missing value stops the check only when one is expected; with exists = false the empty
      // value is what asks for absence.
      if (!subject || !object || (exists && !value)) {
        return std::nullopt;
      }
      return PropertyCheck{*object, *subject, value};
    }
    // stored
    const auto className = fields.Text("class", true);
    // Read as an integer, while a property above takes any Value, because StoredCheck compares an
    // int32.
    auto value = RequiredUnlessAbsent(fields, exists, fields.Int32("value"));
    if (!subject || !object || !className || (exists && !value)) {
      return std::nullopt;
    }
    return StoredCheck{*object, *className, *subject, value};
  }

  // A check of a value needs the value unless it checks for its absence.
  template <class T>
  std::optional<T> RequiredUnlessAbsent(Fields& fields, bool exists, std::optional<T> value) {
    // The test for the key separates a value that was never written from one that is there but
    // could not be read; only the first is reported as missing.
    if (exists && !value && !fields.Has("value")) {
      diagnostics.Error(fields.Pos(), fields.What() + " needs a \"value\", or exists = false");
    }
    // The two keys contradict each other, so the value is discarded. The caller may still build
    // the check, but the error keeps the level from being returned.
    if (!exists && value) {
      diagnostics.Error(fields.KeyPos("value"), "a \"value\" cannot be checked with exists = false; remove one");
      return std::nullopt;
    }
    return value;
  }

  Diagnostics& diagnostics;
  Level& level;
};

}  // namespace

std::optional<Level> ReadLevel(const std::string& file, std::string_view text,
                               const std::vector<std::string>& scriptNames, Diagnostics& diagnostics) {
  // Declared outside the try block so that it is still there for the Reader afterwards.
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& error) {
    // A syntax error leaves no table to read, so this is the one fault that ends the work at once.
    diagnostics.Error(PosOf(error.source()), std::string(error.description()));
    return std::nullopt;
  }
  Level level;
  level.file = file;
  // Copies the text, since the view may refer to a temporary, as it does when ReadLevelFile is the
  // caller.
  level.source = std::string(text);
  Reader(diagnostics, level).Read(root);
  // Runs even if the Reader found errors, so bad values and bad names are reported together.
  CheckReferences(level, scriptNames, diagnostics);
  if (diagnostics.HasErrors()) {
    return std::nullopt;
  }
  return level;
}

std::optional<Level> ReadLevelFile(const std::string& file, const std::vector<std::string>& scriptNames,
                                   Diagnostics& diagnostics) {
  // Binary mode keeps line endings as they are in the file, so the stored source matches its
  // bytes.
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    diagnostics.Error(SourcePos{1, 1}, "cannot read the level file; check its name and that it exists");
    return std::nullopt;
  }
  std::stringstream content;
  // An empty file gives an empty string here, which is valid TOML and leads to a level with
  // nothing in it.
  content << in.rdbuf();
  return ReadLevel(file, content.str(), scriptNames, diagnostics);
}

}  // namespace sim
