// Links that are nearly what a script reads: data close to the word it compares, another flavor, the other way round.
#include "sim/lint/lint_link_data.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/nearest.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

enum class Closeness { Same, Blanks, Spelling, Far };

// How link data stands to the word a script compares it with, letter case aside.
Closeness CloseTo(const std::string& data, const std::string& word) {
  if (SameName(data, word)) {
    return Closeness::Same;
  }
  const std::string trimmed = Trim(data);
  if (SameName(trimmed, word)) {
    return Closeness::Blanks;
  }
  return Nearest(trimmed, {word}).empty() ? Closeness::Far : Closeness::Spelling;
}

// The object at the link's other end from the script's object.
const std::string& FarEnd(const LinkDecl& link, const ObjectDecl& object) {
  return SameName(link.from.value, object.name.value) ? link.to.value : link.from.value;
}

// "from it to Bell" or "from Group to it".
std::string RunsWords(const LinkDecl& link, const ObjectDecl& object) {
  const bool from = SameName(link.from.value, object.name.value);
  return "from " + (from ? std::string("it") : link.from.value) + " to " + (from ? link.to.value : std::string("it"));
}

bool Runs(const LinkDecl& link, const ObjectDecl& object, LinkDirection direction) {
  const bool from = SameName(link.from.value, object.name.value);
  const bool to = SameName(link.to.value, object.name.value);
  return direction == LinkDirection::FromThis ? from && !to : to && !from;
}

// Whether the link carries what the script reads through `use`: its word
// (written nearly right counts), or a number where it picks links by number.
bool CarriesWhatIsRead(const LinkDecl& link, const LinkUse& use) {
  if (!link.data) {
    return false;
  }
  if (!use.data.empty()) {
    return CloseTo(link.data->value, use.data) != Closeness::Far;
  }
  return use.dataIsNumber && !PlainFormOf(link.data->value).empty();
}

// Whether a script on the object reads the link as it is, so that it is no
// slip for another.
bool ReadAsItIs(const LinkDecl& link, const ObjectDecl& object) {
  for (const auto& name : object.scripts) {
    const ScriptDescription* script = FindScript(name.value);
    for (const LinkUse& use : script != nullptr ? script->links : std::vector<LinkUse>()) {
      if (SameName(use.flavor, link.flavor.value) && Runs(link, object, use.direction)) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

bool CheckMarkData(const World& world, const ObjectDecl& object, const ScriptDescription& script, const LinkUse& use,
                   Diagnostics& diagnostics) {
  if (use.data.empty()) {
    return false;
  }
  LinkUse anyData = use;
  anyData.data.clear();
  bool found = false;
  for (const LinkDecl* link : world.LinksOf(object, anyData)) {
    const Closeness closeness = link->data ? CloseTo(link->data->value, use.data) : Closeness::Far;
    if (closeness != Closeness::Blanks && closeness != Closeness::Spelling) {
      continue;
    }
    found = true;
    Report(diagnostics, Rule::MarkDataNearMiss, link->data->pos,
           "the data " + Quoted(link->data->value) + " of the " + Quoted(link->flavor.value) + " link from " +
               link->from.value + " to " + link->to.value + " is not " + Quoted(use.data) + ": " + script.name +
               " compares the whole data" + (closeness == Closeness::Blanks ? ", white space included" : "") + ", so " +
               FarEnd(*link, object) + " is never marked; write " + Quoted(use.data));
  }
  return found;
}

bool CheckNearlyRightLinks(const World& world, const ObjectDecl& object, const LinkUse& use, const std::string& lacking,
                           Diagnostics& diagnostics) {
  if (use.direction != LinkDirection::FromThis && use.direction != LinkDirection::ToThis) {
    return false;
  }
  const LinkDirection otherWay =
      use.direction == LinkDirection::FromThis ? LinkDirection::ToThis : LinkDirection::FromThis;
  bool found = false;
  for (const LinkDecl& link : world.Links()) {
    const std::string data = link.data ? " with the data " + Quoted(link.data->value) : std::string();
    std::string there = lacking;
    there += ", but there is a " + Quoted(link.flavor.value) + " link ";
    there += RunsWords(link, object) + data + ": ";
    const bool readsData = !use.data.empty() || use.dataIsNumber;
    if (SameName(link.flavor.value, use.flavor)) {
      if (Runs(link, object, otherWay) && (!readsData || CarriesWhatIsRead(link, use))) {
        found = true;
        Report(diagnostics, Rule::LinkNearlyRight, Row(use.needed->rule).severity, link.from.pos,
               there + "it runs the other way; swap its \"from\" and \"to\"");
      }
    } else if (Runs(link, object, use.direction) && !ReadAsItIs(link, object) &&
               (readsData ? CarriesWhatIsRead(link, use) : !Nearest(link.flavor.value, {use.flavor}).empty())) {
      found = true;
      Report(diagnostics, Rule::LinkNearlyRight, Row(use.needed->rule).severity, link.flavor.pos,
             there + "did you mean " + Quoted(use.flavor) + "?");
    }
  }
  return found;
}

}  // namespace sim
