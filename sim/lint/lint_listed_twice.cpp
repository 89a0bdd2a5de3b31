// The script-listed-twice rule: a script named twice in what an object is
// given, itself or through what it inherits, is attached once and runs once.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "sim/level/inheritance.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

using Scripts = std::vector<Located<std::string>>;

// The comparison goes through SameName, not ==, so own lists and inherited ones are matched by the
// same notion of a name.
bool Names(const Scripts& scripts, const std::string& name) {
  return std::any_of(scripts.begin(), scripts.end(),
                     [&](const Located<std::string>& listed) { return SameName(listed.value, name); });
}

class ListedTwice {
public:
  ListedTwice(const Level& level, Diagnostics& diagnostics) : level(level), diagnostics(diagnostics) {}

  // An object's list is looked at twice, first against itself and then against what it inherits.
  // Metaprototype and archetype lists are checked only for their own repeats.
  void Check() {
    for (const MetapropertyDecl& metaproperty : level.metaproperties) {
      InOwnList(metaproperty.own.scripts, "the metaproperty " + metaproperty.name.value);
    }
    for (const ArchetypeDecl& archetype : level.archetypes) {
      InOwnList(archetype.own.scripts, "the archetype " + archetype.name.value);
    }
    for (const ObjectDecl& object : level.objects) {
      InOwnList(object.own.scripts, object.name.value);
      AlsoInherited(object);
    }
  }

private:
  // Each script the list names again after its first time.
  void InOwnList(const Scripts& scripts, const std::string& on) {
    // The list without repeats is completed before the first report, because Remedy writes all of
    // it: A, B, A keeps A, B.
    Scripts kept;
    for (const auto& script : scripts) {
      if (!Names(kept, script.value)) {
        kept.push_back(script);
      }
    }
    // Each script is compared with those before it, so the first mention is never reported. A, B,
    // A gives one report, at the third place, and A, A, A gives two.
    for (std::size_t i = 0; i < scripts.size(); ++i) {
      const Scripts before(scripts.begin(), scripts.begin() + static_cast<std::ptrdiff_t>(i));
      if (Names(before, scripts[i].value)) {
        Report(diagnostics, Rule::ScriptListedTwice, scripts[i].pos,
               scripts[i].value + " is listed twice on " + on + ": one instance runs, and it gets each message once; " +
                   Remedy(scripts, kept));
      }
    }
  }

  // Each script of the object's own list that an archetype or metaproperty
  // it inherits scripts from gives it too.
  void AlsoInherited(const ObjectDecl& object) {
    // The pointers in found lead into this vector, so it has to outlive the reports and must not
    // change once the search starts.
    const std::vector<Donor> donors = DonorsOf(level, object);
    Scripts kept;
    std::vector<std::pair<const Located<std::string>*, const Donor*>> found;
    for (const auto& script : object.own.scripts) {
      // A repeat within the object's own list is InOwnList's to report. A script's first mention
      // went either to kept or to found, so both are searched.
      if (Names(kept, script.value) || std::any_of(found.begin(), found.end(), [&](const auto& pair) {
            return SameName(pair.first->value, script.value);
          })) {
        continue;
      }
      // The search starts at the second donor, so DonorsOf has to return at least one. The first
      // match is the one named in the report.
      const auto donor = std::find_if(donors.begin() + 1, donors.end(), [&](const Donor& other) {
        return other.givesScripts && Names(other.carried->scripts, script.value);
      });
      if (donor == donors.end()) {
        kept.push_back(script);
      } else {
        found.emplace_back(&script, &*donor);
      }
    }
    // Reporting waits until every script is sorted, since the remedy needs the finished kept list.
    for (const auto& [script, donor] : found) {
      Report(diagnostics, Rule::ScriptListedTwice, script->pos,
             script->value + " on " + object.name.value + " comes from its " +
                 (donor->archetype ? "archetype " : "metaproperty ") + Quoted(donor->name->value) +
                 " too: one instance runs, and it gets each message once; " + Remedy(object.own.scripts, kept));
    }
  }

  // The list written again without the scripts it repeats, where it stands
  // on a line of its own.
  std::string Remedy(const Scripts& scripts, const Scripts& kept) const {
    // Callers pass a list that holds at least the script they report, which the calls to front()
    // below rely on.
    const bool oneLine = std::all_of(scripts.begin(), scripts.end(), [&](const Located<std::string>& script) {
      return script.pos.line == scripts.front().pos.line;
    });
    // Column 1 gives the start of the line. On a last line without a newline, find returns npos
    // and substr stops at the end of the source.
    const std::size_t begin = OffsetOf(level.source, SourcePos{scripts.front().pos.line, 1});
    const std::string line = oneLine && begin != std::string::npos
                                 ? Trim(level.source.substr(begin, level.source.find('\n', begin) - begin))
                                 : std::string();
    // This happens only for AlsoInherited, when every script of the own list is inherited;
    // InOwnList always keeps the first one.
    if (kept.empty()) {
      return "remove the object's own scripts list";
    }
    // An empty line fails the first test, so back() is never called on it. A list that spans
    // lines, or has text after its ']', gets the short advice instead of a rewritten list.
    if (line.rfind("scripts", 0) != 0 || line.back() != ']') {
      return "remove this one";
    }
    std::string list;
    for (const auto& script : kept) {
      list += (list.empty() ? "" : ", ") + Quoted(script.value);
    }
    return "write scripts = [" + list + "]";
  }

  const Level& level;
  Diagnostics& diagnostics;
};

}  // namespace

void CheckListedTwice(const Level& level, Diagnostics& diagnostics) { ListedTwice(level, diagnostics).Check(); }

}  // namespace sim
