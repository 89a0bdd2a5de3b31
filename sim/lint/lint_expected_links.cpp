// Link effect expectations whose `object` is no end of any link of their
// flavor that the level has or that its steps and scripts can make.
#include <algorithm>
#include <string>
#include <vector>

#include "sim/level/event_kinds.h"
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_text.h"
#include "sim/lint/rules.h"
#include "sim/text/nearest.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

bool Carries(const ObjectDecl& object, const char* script) {
  return std::any_of(object.scripts.begin(), object.scripts.end(),
                     [script](const Located<std::string>& name) { return SameName(name.value, script); });
}

// Every holder and item of a "Contains" link: what holds something from the
// start, what steps move, the player and the traps that take from it.
void AddContainment(const Level& level, std::vector<std::string>& ends) {
  AddOnce(ends, "Player");
  for (const ObjectDecl& object : level.objects) {
    if (!object.contains.empty() || Carries(object, "TrapDisarmPlayer")) {
      AddOnce(ends, object.name.value);
    }
    for (const auto& item : object.contains) {
      AddOnce(ends, item.value);
    }
  }
  for (const Step& step : level.steps) {
    if (const auto* take = std::get_if<TakeAction>(&step.action)) {
      AddOnce(ends, take->item.value);
    } else if (const auto* put = std::get_if<PutAction>(&step.action)) {
      AddOnce(ends, put->item.value);
      AddOnce(ends, put->into.value);
    }
  }
}

// The names a link of the flavor ("" for any) may start or end at.
std::vector<std::string> EndsOf(const Level& level, const World& world, const std::string& flavor) {
  std::vector<std::string> ends;
  for (const LinkDecl& link : level.links) {
    if (flavor.empty() || SameName(link.flavor.value, flavor)) {
      AddOnce(ends, link.from.value);
      AddOnce(ends, link.to.value);
    }
  }
  if (flavor.empty() || SameName(flavor, "Contains")) {
    AddContainment(level, ends);
  }
  // TrapRenderFlash points the player's archetype at its flash for a moment.
  const ObjectDecl* player = world.Object("Player");
  const bool flashes = std::any_of(level.objects.begin(), level.objects.end(),
                                   [](const ObjectDecl& object) { return Carries(object, "TrapRenderFlash"); });
  if ((flavor.empty() || SameName(flavor, "RenderFlash")) && flashes && player != nullptr && player->archetype) {
    AddOnce(ends, player->archetype->value);
  }
  return ends;
}

// What a name is next to: the other ends of its links, of any flavor and
// either way, and the archetype it descends from.
std::vector<std::string> Neighbours(const Level& level, const World& world, const std::string& name) {
  std::vector<std::string> next;
  for (const LinkDecl& link : level.links) {
    if (SameName(link.from.value, name)) {
      next.push_back(link.to.value);
    } else if (SameName(link.to.value, name)) {
      next.push_back(link.from.value);
    }
  }
  if (const ObjectDecl* object = world.Object(name); object != nullptr && object->archetype) {
    next.push_back(object->archetype->value);
  }
  for (const ArchetypeDecl& archetype : level.archetypes) {
    if (SameName(archetype.name.value, name) && archetype.parent) {
      next.push_back(archetype.parent->value);
    }
  }
  return next;
}

// The end nearest to the object through its links and archetypes; "" when
// none is reached.
std::string NearestLinked(const Level& level, const World& world, const std::string& object,
                          const std::vector<std::string>& ends) {
  std::vector<std::string> reached{object};
  for (std::size_t at = 0; at < reached.size(); ++at) {
    for (const std::string& next : Neighbours(level, world, reached[at])) {
      if (Among(ends, next)) {
        return next;
      }
      AddOnce(reached, next);
    }
  }
  return "";
}

void CheckExpectation(const Level& level, const World& world, const EffectExpectation& expected,
                      Diagnostics& diagnostics) {
  const bool link =
      expected.kind.value == event_kind::kLinkCreated || expected.kind.value == event_kind::kLinkDestroyed;
  if (!link || !expected.object) {
    return;
  }
  const std::string flavor = expected.name ? expected.name->value : std::string();
  const std::vector<std::string> ends = EndsOf(level, world, flavor);
  const std::string& object = expected.object->value;
  if (Among(ends, object)) {
    return;
  }
  const std::string links = flavor.empty() ? "link" : Quoted(flavor) + " link";
  std::string advice = DidYouMean(object, ends);
  if (const std::string linked = NearestLinked(level, world, object, ends); advice.empty() && !linked.empty()) {
    advice = "; the nearest end of one is " + Quoted(linked);
  }
  Report(diagnostics, Rule::LinkExpectNoSuchLink, expected.object->pos,
         "no " + links + " starts or ends at " + object + ", in the level or made while it runs, so this " +
             expected.kind.value + " never happens there (`object` is either end of the link)" + advice);
}

}  // namespace

void CheckExpectedLinks(const Level& level, const World& world, Diagnostics& diagnostics) {
  for (const Expectation& expectation : level.expectations) {
    if (const auto* effect = std::get_if<EffectExpectation>(&expectation.what)) {
      CheckExpectation(level, world, *effect, diagnostics);
    }
  }
}

}  // namespace sim
