// The script catalog against what the scripts really do. Each script's
// example levels and its clean level under tests/sim/lint/clean/ run on the
// in-memory engine, once as written, once with every message a script may
// take sent to its objects, and again and again with probing design notes;
// what the scripts asked the engine for (its call log), the messages they
// dealt with and the messages they sent must be in the script's description,
// and everything in the description must show up in some run. One more run
// of each level delivers every timer the script answers, as the engine
// would when it comes due, also those that only something outside the
// module schedules.
//
// Design-note keys are parsed inside the module, out of the engine's sight.
// They are found through quest variables: an entry answers every key its
// name begins (letter case aside), and a value $name makes the module ask
// the engine for the quest variable `name`. A note of entries c=$probe_<c>
// for every character c shows which first characters the keys read have;
// entries P+c=$probe_<P+c> for a known beginning P show the next character,
// and a last entry P=$probe_<P>, which only a key that is P itself reaches,
// shows that P is a whole key.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ascii_case.h"
#include "module/script_module.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/inheritance.h"
#include "sim/level/level_reader.h"
#include "sim/level/step_kinds.h"
#include "sim/run/runner.h"
#include "sim/run/world_builder.h"

namespace {

using memory_engine::Call;
using memory_engine::Engine;
using sim::LinkDirection;
using sim::ScriptDescription;
using sim::SendRoute;

const std::string kSource = TOLVANE_SOURCE_DIR;

std::string Lower(const std::string& text) {
  std::string lower;
  for (const char c : text) {
    lower += static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
  }
  return lower;
}

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// A link as the script reads it: its flavor ("" for any) and where it runs.
struct LinkRead {
  std::string flavor;
  LinkDirection direction;
  bool operator<(const LinkRead& other) const {
    return flavor != other.flavor ? flavor < other.flavor : direction < other.direction;
  }
  friend std::ostream& operator<<(std::ostream& out, const LinkRead& link) {
    return out << "(\"" << link.flavor << "\" " << sim::DirectionWords(link.direction) << ")";
  }
};

// A message as the script sends it: its name, how it goes, along or to links
// of which flavor, and whether it keeps the sender it came from.
struct Sent {
  std::string message;
  SendRoute route;
  std::string flavor;
  bool keepsSender;
  bool operator<(const Sent& other) const {
    return std::tie(message, route, flavor, keepsSender) <
           std::tie(other.message, other.route, other.flavor, other.keepsSender);
  }
  friend std::ostream& operator<<(std::ostream& out, const Sent& sent) {
    const sim::SendUse use{sent.message, sent.route, sent.flavor, sent.keepsSender, {}};
    return out << "(\"" << sent.message << "\" " << sim::RouteWords(use) << ")";
  }
};

// What the scripts of one kind asked the engine for, over several runs.
struct Observed {
  std::set<LinkRead> links;      // walked, found, sent along or made
  std::set<LinkRead> dataReads;  // walks that read the links' data
  std::set<std::string> named;   // objects and metaproperties looked up by name
  std::set<std::string> metaproperties;
  std::set<std::int32_t> archetypes;
  std::set<std::string> properties;
  std::set<std::string> soundTags;
  std::set<std::pair<std::string, std::string>> stored;
  std::set<std::string> timers;
  std::set<std::string> messagesTaken;  // answered 0
  std::set<Sent> sent;
  std::set<std::string> questVars;    // asked for with HasQuestVar
  std::vector<std::string> unplaced;  // calls the test cannot place
};

class Observer {
public:
  Observer(const std::string& script, const sim::Level& level, Observed& observed)
      : script(script), level(level), observed(observed) {}

  void operator()(const Engine& engine, const sim::ObjectNames& names) {
    for (const sim::ObjectDecl& object : level.objects) {
      for (const auto& name : object.scripts) {
        if (EqualNoCase(name.value.c_str(), script.c_str())) {
          selves.insert(names.IdOf(object.name.value));
        }
      }
    }
    player = names.IdOf("Player");
    archetype = player != 0 ? engine.ArchetypeOf(player) : 0;
    for (const char* flavor : memory_engine::kStandardFlavors) {
      flavors[engine.FlavorIdOf(flavor)] = flavor;
    }
    for (const sim::LinkDecl& link : level.links) {
      flavors[engine.FlavorIdOf(link.flavor.value)] = link.flavor.value;
    }
    flavors[0] = "";
    for (const sim::LinkDecl& link : level.links) {
      linked.push_back({names.IdOf(link.from.value), names.IdOf(link.to.value), link.flavor.value});
    }
    for (const Call& call : engine.Calls()) {
      Place(call, names);
    }
    for (const auto& delivered : engine.Messages()) {
      bool answered = false;
      for (const std::int32_t answer : delivered.answers) {
        answered = answered || answer == 0;
      }
      if (selves.count(delivered.receiver) != 0 && answered && !EqualNoCase(delivered.name.c_str(), "Sim")) {
        observed.messagesTaken.insert(Lower(delivered.name));
      }
    }
  }

private:
  // Where a link of the call runs, seen from the script's objects.
  std::optional<LinkDirection> Direction(ObjectId from, ObjectId to) const {
    if (selves.count(from) != 0 && to == 0) {
      return LinkDirection::FromThis;
    }
    if (from == 0 && selves.count(to) != 0) {
      return LinkDirection::ToThis;
    }
    if (from == player && to == 0) {
      return LinkDirection::FromPlayer;
    }
    if (archetype != 0 && from == archetype) {
      return LinkDirection::FromPlayerArchetype;
    }
    if (from != 0 && selves.count(to) != 0) {
      return LinkDirection::FromMarkedToThis;
    }
    return std::nullopt;
  }

  void Link(const Call& call, std::int32_t flavor, ObjectId from, ObjectId to) {
    const auto direction = Direction(from, to);
    if (!direction || flavors.count(flavor) == 0) {
      observed.unplaced.push_back(call.operation + " from " + std::to_string(from) + " to " + std::to_string(to));
      return;
    }
    observed.links.insert({Lower(flavors[flavor]), *direction});
  }

  void Place(const Call& call, const sim::ObjectNames& names) {
    const std::string& op = call.operation;
    if (op == "ILinkSrv::ListLinks") {
      Link(call, call.args[0], call.args[1], call.args[2]);
      const auto direction = Direction(call.args[1], call.args[2]);
      walks.push_back(Walk{LinkRead{Lower(flavors[call.args[0]]), direction.value_or(LinkDirection::FromThis)}, 1});
    } else if (op == "ILinkSrv::FindLink") {
      Link(call, call.args[0], call.args[1], call.args[2]);
    } else if (op == "ILinkSrv::CreateLink") {
      Link(call, call.args[0], call.args[1], 0);
    } else if (op == "ILinkSrv::SendAlongLinks") {
      Link(call, call.args[1], call.args[0], 0);
      Send(call, SendRoute::AlongLinks, call.args[0], {flavors[call.args[1]]});
    } else if (op == "IScriptHost::DeliverMessage") {
      // To one object at the end of a link from the script's object.
      std::vector<std::string> via;
      for (const LinkedPair& link : linked) {
        if (selves.count(link.from) != 0 && link.to == call.args[1]) {
          via.push_back(link.flavor);
        }
      }
      Send(call, SendRoute::ToOneLinked, call.args[0], via);
    } else if (op == "ILinkCursor::AddRef" && !walks.empty()) {
      ++walks.back().references;
    } else if (op == "ILinkCursor::Release" && !walks.empty()) {
      if (--walks.back().references == 0) {
        walks.pop_back();
      }
    } else if (op == "ILinkCursor::CurrentData" && !walks.empty()) {
      observed.dataReads.insert(walks.back().read);
    } else if (op == "IObjectSrv::FindNamed") {
      observed.named.insert(Lower(call.texts[0]));
    } else if (op == "IObjectSrv::TestMetaproperty" || op == "IObjectSrv::AttachMetaproperty" ||
               op == "IObjectSrv::DetachMetaproperty") {
      observed.metaproperties.insert(Lower(names.NameOf(call.args[1])));
    } else if (op == "IObjectSrv::DescendsFrom") {
      observed.archetypes.insert(call.args[1]);
    } else if (op == "IPropertySrv::HasProperty" || op == "IPropertySrv::ReadProperty" ||
               op == "IPropertySrv::WriteProperty") {
      observed.properties.insert(Lower(call.texts[0]));
    } else if (op == "ISoundScrSrv::StartTaggedSound") {
      observed.soundTags.insert(Lower(call.texts[0]));
    } else if (op == "IScriptHost::HasDatum" || op == "IScriptHost::ReadDatum" || op == "IScriptHost::WriteDatum") {
      observed.stored.insert({call.texts[0], call.texts[1]});
    } else if (op == "IScriptHost::ScheduleMessage") {
      observed.timers.insert(Lower(call.texts[0]));
      if (selves.count(call.args[0]) != 0) {
        Send(call, SendRoute::TimerToItself, call.args[0], {""});
      }
    } else if (op == "IQuestSrv::HasQuestVar") {
      observed.questVars.insert(call.texts[0]);
    }
  }

  // A message sent from `sender` along or to links of the flavors; unplaced
  // when no link leads there, or when sent along links from another object.
  void Send(const Call& call, SendRoute route, ObjectId sender, const std::vector<std::string>& via) {
    const bool keepsSender = selves.count(sender) == 0;
    if (via.empty() || (keepsSender && route != SendRoute::ToOneLinked)) {
      observed.unplaced.push_back(call.operation + " \"" + call.texts[0] + "\" from " + std::to_string(sender));
      return;
    }
    for (const std::string& flavor : via) {
      observed.sent.insert({Lower(call.texts[0]), route, Lower(flavor), keepsSender});
    }
  }

  struct Walk {
    LinkRead read;
    int references;
  };
  struct LinkedPair {
    ObjectId from;
    ObjectId to;
    std::string flavor;
  };

  const std::string& script;
  const sim::Level& level;
  Observed& observed;
  std::set<ObjectId> selves;
  ObjectId player = 0;
  ObjectId archetype = 0;
  std::map<std::int32_t, std::string> flavors;
  std::vector<Walk> walks;
  std::vector<LinkedPair> linked;  // the level's links
};

// The levels that run the script and no other: its examples and its clean
// level.
std::vector<sim::Level> LevelsOf(const std::string& script) {
  std::vector<sim::Level> levels;
  for (const char* folder : {"examples", "tests/sim/lint/clean"}) {
    for (const auto& entry : std::filesystem::directory_iterator(kSource + "/" + folder)) {
      if (entry.path().extension() != ".toml") {
        continue;
      }
      sim::Diagnostics diagnostics(entry.path().string());
      auto level = sim::ReadLevel(entry.path().string(), Slurp(entry.path().string()), sim::ScriptNames(), diagnostics);
      if (!level) {
        ADD_FAILURE() << entry.path() << " does not read";
        continue;
      }
      bool only = false;
      bool other = false;
      for (const sim::ObjectDecl& object : level->objects) {
        for (const auto& name : object.scripts) {
          (EqualNoCase(name.value.c_str(), script.c_str()) ? only : other) = true;
        }
      }
      if (only && !other) {
        levels.push_back(std::move(*level));
      }
    }
  }
  return levels;
}

void RunObserved(const std::string& script, const sim::Level& level, Observed& observed) {
  sim::RunOptions options;
  options.inspect = Observer(script, level, observed);
  sim::RunLevel(level, &ScriptModuleInit, options);
}

// The level's world with its scripts loaded and the simulation started, then
// every timer the script answers delivered to each of its objects.
void RunWithTimersDelivered(const ScriptDescription& script, const sim::Level& level, Observed& observed) {
  Engine engine(&ScriptModuleInit);
  engine.KeepCalls(true);
  const sim::ObjectNames names = sim::BuildWorld(level, engine);
  std::vector<ObjectId> selves;
  for (const sim::ObjectDecl& object : level.objects) {
    for (const auto& name : object.scripts) {
      engine.Attach(names.IdOf(object.name.value), name.value);
      selves.push_back(names.IdOf(object.name.value));
    }
  }
  for (const ObjectId self : selves) {
    engine.Send(self, "BeginScript");
    engine.SendSim(self, true);
    for (const sim::TimerUse& timer : script.timers) {
      engine.SendTimer(self, timer.name);
    }
  }
  engine.Advance(0);
  Observer(script.name, level, observed)(engine, names);
  engine.ReleaseScripts();
}

// The level with every message some script takes, and a few the engine
// sends besides, sent to each of the script's objects after its last step.
sim::Level WithEveryMessage(const std::string& script, sim::Level level) {
  std::set<std::string> names = {"Damage", "Slain", "FrobWorldEnd", "FrobInvEnd", "Create", "Difficulty"};
  for (const ScriptDescription& any : sim::ScriptCatalog()) {
    names.insert(any.messages.begin(), any.messages.end());
  }
  std::int64_t end = level.until.value_or(0);
  for (const sim::Step& step : level.steps) {
    end = std::max(end, step.at.value);
  }
  level.until.reset();
  for (const sim::ObjectDecl& object : level.objects) {
    for (const auto& attached : object.scripts) {
      if (!EqualNoCase(attached.value.c_str(), script.c_str())) {
        continue;
      }
      for (const std::string& name : names) {
        level.steps.push_back(sim::Step{
            {end + 1000, {}}, sim::SendAction{{name, {}}, object.name, {}, {}}, {}, &sim::StepKindNamed("send")});
      }
    }
  }
  return level;
}

std::string Hex(const std::string& text) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const char c : text) {
    hex += kDigits[static_cast<unsigned char>(c) >> 4];
    hex += kDigits[static_cast<unsigned char>(c) & 15];
  }
  return hex;
}

std::string Unhex(const std::string& hex) {
  std::string text;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return text;
}

// The design-note keys the script reads in the level, found beginning by
// beginning as the header says.
std::set<std::string> ProbeNoteKeys(const std::string& script, const sim::Level& level) {
  std::set<std::string> keys;
  std::vector<std::string> frontier = {""};
  while (!frontier.empty() && frontier.front().size() < 64) {
    sim::Level probe = level;
    std::string note;
    std::set<std::string> entries;
    for (const std::string& prefix : frontier) {
      for (int c = 1; c < 256; ++c) {
        const char next = static_cast<char>(c);
        // ';' and '=' end a name, capitals are the small letters again, and
        // white space at the start of an entry is skipped.
        if (next == ';' || next == '=' || (next >= 'A' && next <= 'Z') ||
            (prefix.empty() && (next == ' ' || (next >= '\t' && next <= '\r')))) {
          continue;
        }
        entries.insert(prefix + next);
        note += prefix + next + "=$probe_" + Hex(prefix + next) + ";";
      }
    }
    for (const std::string& prefix : frontier) {
      if (!prefix.empty()) {
        entries.insert(prefix);
        note += prefix + "=$probe_" + Hex(prefix) + ";";
      }
    }
    for (const std::string& entry : entries) {
      probe.quest.push_back(sim::QuestVarDecl{{"probe_" + Hex(entry), {}}, {1, {}}});
    }
    for (sim::ObjectDecl& object : probe.objects) {
      for (const auto& attached : object.scripts) {
        if (EqualNoCase(attached.value.c_str(), script.c_str())) {
          object.own.note = sim::Located<std::string>{note, {}};
        }
      }
    }
    sim::Inherit(probe);
    Observed observed;
    RunObserved(script, probe, observed);
    std::set<std::string> longer;
    for (const std::string& var : observed.questVars) {
      if (var.rfind("probe_", 0) != 0) {
        continue;
      }
      const std::string name = Unhex(var.substr(6));
      if (name.size() > frontier.front().size()) {
        longer.insert(name);
      } else {
        keys.insert(name);
      }
    }
    frontier.assign(longer.begin(), longer.end());
  }
  return keys;
}

template <class T>
std::string Listed(const std::set<T>& items) {
  std::ostringstream out;
  for (const T& item : items) {
    out << " " << item;
  }
  return out.str();
}

template <class T>
void ExpectSame(const std::set<T>& described, const std::set<T>& observed, const std::string& what) {
  for (const T& item : observed) {
    EXPECT_EQ(1U, described.count(item)) << "the script reads " << what << " " << item
                                         << " that its description in sim/script_catalog.cpp lacks";
  }
  for (const T& item : described) {
    EXPECT_EQ(1U, observed.count(item)) << "the description names " << what << " " << item
                                        << " that no run saw the script use; described:" << Listed(described)
                                        << "; seen:" << Listed(observed);
  }
}

class CatalogTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogTest, DescribesWhatTheScriptAsksTheEngineFor) {
  const ScriptDescription& script = *sim::FindScript(GetParam());
  const std::vector<sim::Level> levels = LevelsOf(script.name);
  ASSERT_FALSE(levels.empty()) << "no example or clean level runs " << script.name << " alone";

  Observed observed;
  std::set<std::string> noteKeys;
  for (const sim::Level& level : levels) {
    RunObserved(script.name, level, observed);
    RunObserved(script.name, WithEveryMessage(script.name, level), observed);
    RunWithTimersDelivered(script, level, observed);
    const std::set<std::string> found = ProbeNoteKeys(script.name, level);
    noteKeys.insert(found.begin(), found.end());
  }
  EXPECT_EQ(std::vector<std::string>(), observed.unplaced);

  std::set<LinkRead> links;
  std::set<LinkRead> dataLinks;
  for (const sim::LinkUse& link : script.links) {
    links.insert({Lower(link.flavor), link.direction});
    if (!link.data.empty() || link.dataIsNumber) {
      dataLinks.insert({Lower(link.flavor), link.direction});
    }
  }
  ExpectSame(links, observed.links, "the link");
  ExpectSame(dataLinks, observed.dataReads, "the data of the link");

  std::set<std::string> named, metaproperties, properties, soundTags;
  std::set<std::int32_t> archetypes;
  for (const sim::LookupUse& lookup : script.lookups) {
    if (lookup.kind == "object" || lookup.kind == "metaproperty") {
      named.insert(Lower(lookup.name));
    }
    if (lookup.kind == "metaproperty") {
      metaproperties.insert(Lower(lookup.name));
    } else if (lookup.kind == "property") {
      properties.insert(Lower(lookup.name));
    } else if (lookup.kind == "sound tags") {
      soundTags.insert(Lower(lookup.name));
    } else if (lookup.kind == "archetype") {
      archetypes.insert(lookup.id);
    }
  }
  ExpectSame(named, observed.named, "the name");
  ExpectSame(metaproperties, observed.metaproperties, "the metaproperty");
  ExpectSame(properties, observed.properties, "the property");
  ExpectSame(soundTags, observed.soundTags, "the sound tags");
  ExpectSame(archetypes, observed.archetypes, "the archetype id");

  std::set<std::pair<std::string, std::string>> stored;
  for (const sim::StoredUse& use : script.stored) {
    stored.insert({use.className, use.variable});
  }
  for (const auto& [className, variable] : observed.stored) {
    EXPECT_EQ(1U, stored.count({className, variable}))
        << "the script keeps " << className << " " << variable << " that its description lacks";
  }
  for (const auto& [className, variable] : stored) {
    EXPECT_EQ(1U, observed.stored.count({className, variable}))
        << "the description keeps " << className << " " << variable << " that no run saw";
  }

  std::set<std::string> timers;
  for (const sim::TimerUse& timer : script.timers) {
    timers.insert(Lower(timer.name));
  }
  // A "TurnOff" timer is only answered by TrapRandomTimer, never scheduled.
  std::set<std::string> scheduled = observed.timers;
  if (script.name == "TrapRandomTimer") {
    scheduled.insert("turnoff");
  }
  ExpectSame(timers, scheduled, "the timer");

  std::set<std::string> messages;
  for (const std::string& message : script.messages) {
    if (!EqualNoCase(message.c_str(), "Sim")) {  // the base class answers 0 to every "Sim"
      messages.insert(Lower(message));
    }
  }
  ExpectSame(messages, observed.messagesTaken, "the message");

  std::set<Sent> sends;
  for (const sim::SendUse& send : script.sends) {
    sends.insert({Lower(send.message), send.route, Lower(send.flavor), send.keepsSender});
  }
  ExpectSame(sends, observed.sent, "the message sent");

  std::set<std::string> keys;
  for (const sim::NoteKeyUse& key : script.noteKeys) {
    keys.insert(Lower(key.key));
    EXPECT_EQ("0", key.defaultValue) << "a missing key reads 0 in every script";
  }
  ExpectSame(keys, noteKeys, "the design-note key");
}

// The level with "TurnOn" and "TurnOff" carrying a text sent to each of the
// script's objects after its last step, and time enough after them for what
// they start (the objective's rolls come every 30 seconds) to happen.
sim::Level WithTextData(const std::string& script, sim::Level level) {
  std::int64_t end = level.until.value_or(0);
  for (const sim::Step& step : level.steps) {
    end = std::max(end, step.at.value);
  }
  level.until = end + std::int64_t{40} * 60 * 1000;
  for (const sim::ObjectDecl& object : level.objects) {
    for (const auto& attached : object.scripts) {
      if (!EqualNoCase(attached.value.c_str(), script.c_str())) {
        continue;
      }
      for (const char* name : {"TurnOn", "TurnOff"}) {
        const sim::Located<memory_engine::Value> text{memory_engine::Value(std::string("text")), {}};
        level.steps.push_back(sim::Step{
            {end + 1000, {}}, sim::SendAction{{name, {}}, object.name, {}, text}, {}, &sim::StepKindNamed("send")});
      }
    }
  }
  return level;
}

// A send the description says always carries a whole number does, also
// when what started it carried a text, and each such send is seen; one it
// does not say so of, when seen, passed a text on.
TEST_P(CatalogTest, IntegerDataIsAlwaysAWholeNumber) {
  const ScriptDescription& script = *sim::FindScript(GetParam());
  std::set<std::string> integral;
  std::set<std::string> passed;
  for (const sim::SendUse& send : script.sends) {
    if (send.integerData) {
      EXPECT_TRUE(send.FromItsObject()) << send.message << ": a whole number of its own comes from its object";
      integral.insert(Lower(send.message));
    } else if (send.FromItsObject()) {
      passed.insert(Lower(send.message));
    }
  }
  std::set<std::string> seen;
  std::set<std::string> seenPassed;
  std::set<std::string> seenText;
  for (const sim::Level& level : LevelsOf(script.name)) {
    const sim::Level texts = WithTextData(script.name, level);
    const sim::RunResult result = sim::RunLevel(texts, &ScriptModuleInit, {});
    std::set<ObjectId> selves;
    for (const sim::ObjectDecl& object : texts.objects) {
      for (const auto& attached : object.scripts) {
        if (EqualNoCase(attached.value.c_str(), script.name.c_str())) {
          selves.insert(result.names.IdOf(object.name.value));
        }
      }
    }
    for (const sim::TraceEvent& event : result.events) {
      if (event.kind != "message" || selves.count(event.from) == 0) {
        continue;
      }
      const std::string name = Lower(event.name);
      const bool whole = std::holds_alternative<std::int32_t>(event.data);
      if (integral.count(name) != 0) {
        EXPECT_TRUE(whole) << script.name << " sent " << event.name << " with data that is no whole number";
        seen.insert(name);
      } else if (passed.count(name) != 0) {
        seenPassed.insert(name);
        if (!whole) {
          seenText.insert(name);
        }
      }
    }
  }
  EXPECT_EQ(integral, seen) << "each send described as carrying a whole number is seen";
  EXPECT_EQ(seenPassed, seenText) << "each other send seen passed a text on: describe it as carrying a whole number";
}

INSTANTIATE_TEST_SUITE_P(Scripts, CatalogTest, ::testing::ValuesIn(sim::ScriptNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
