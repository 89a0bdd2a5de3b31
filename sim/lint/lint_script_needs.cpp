// The what-each-script-needs rules: the links and names a script needs, and each script's own rules.
#include "sim/lint/lint_rules.h"
#include "sim/lint/lint_script_rules.h"
#include "sim/lint/rules.h"
#include "sim/text/quoted.h"

namespace sim {

namespace {

// Runs one script's checks on one object: the links it needs, the names it looks up, then the
// rules its catalog entry lists. It keeps references into the site, so the site must outlive it.
class ScriptNeeds {
public:
  explicit ScriptNeeds(const ScriptSite& site) : site(site), script(site.script) {}

  void Check() {
    CheckLinks();
    CheckLookups();
    CheckNoteTimeNegative(site);
    for (const Rule rule : script.rules) {
      // A rule whose row has no check function is skipped here.
      if (const ScriptCheck check = Row(rule).check) {
        check(site);
      }
    }
  }

private:
  void CheckLinks() {
    for (const LinkUse& use : script.links) {
      // Runs for every use, needed or not, since a misspelt mark is worth a finding even where the
      // link is optional. Its answer then also holds back the findings on a lacking link.
      const bool nearlyMarked = CheckMarkData(site.world, site.object, script, use, site.diagnostics);
      if (!use.needed || !site.world.LinksOf(site.object, use).empty()) {
        continue;
      }
      const std::string lacking = site.on + " has no " + Quoted(use.flavor) + " link " +
                                  DirectionWords(use.direction, "it") +
                                  (use.data.empty() ? "" : " with the data " + Quoted(use.data));
      // A link that is nearly right says more than that none is there.
      if (!nearlyMarked && !CheckNearlyRightLinks(site.world, site.object, use,
                                                  lacking + " (" + use.needed->consequence + ")", site.diagnostics)) {
        // The general finding is the last resort: it comes only when neither near-miss check
        // reported something for this use.
        Report(site.diagnostics, use.needed->rule, site.pos,
               lacking + ": " + use.needed->consequence + "; " + use.needed->remedy);
      }
    }
  }

  void CheckLookups() {
    for (const LookupUse& lookup : script.lookups) {
      if (!lookup.needed) {
        continue;
      }
      const bool metaproperty = lookup.kind == "metaproperty";
      // Metaproperties and objects are looked up by separate calls; every kind other than
      // "metaproperty" is sought among the objects.
      if (metaproperty ? !site.world.HasMetaproperty(lookup.name) : site.world.Object(lookup.name) == nullptr) {
        Report(site.diagnostics, lookup.needed->rule, site.pos,
               site.on + " needs " + (metaproperty ? "a metaproperty" : "an object") + " named " + Quoted(lookup.name) +
                   ", and the level has none: " + lookup.needed->consequence + "; " + lookup.needed->remedy);
      }
    }
  }

  const ScriptSite& site;
  const ScriptDescription& script;
};

}  // namespace

void CheckScriptNeeds(const World& world, const ObjectDecl& object, const PlacedScript& placed, const Note* note,
                      Diagnostics& diagnostics) {
  // Dereferences `placed.script`, which is null by default, so the caller must have set it; `note`
  // may be null and is passed on as it is.
  const ScriptSite site{
      world, object, *placed.script, placed.pos, note, diagnostics, placed.script->name + " on " + object.name.value};
  ScriptNeeds(site).Check();
}

}  // namespace sim
