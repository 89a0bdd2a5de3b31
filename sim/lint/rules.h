// The lint's table of rules, one row per rule: its name as findings end
// ("... [name]"), how severe its findings are and what it concerns. Every
// finding names its row, and so do the catalog's needs and the scripts' own
// rules, which the row holds the check of.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "sim/catalog/rule.h"
#include "sim/text/diagnostics.h"

namespace sim {

struct ScriptSite;

// A script's own rule, checked on each object the script is on.
using ScriptCheck = void (*)(const ScriptSite& site);

struct RuleRow {
  Rule rule;
  std::string name;
  // The severity of its findings; the few rules whose findings are not all
  // as sure say so beside their row.
  Severity severity;
  // The scripts it checks, by name, or the parts of a level it reads:
  // "[[object]]", "note", "[[link]]", "[[step]]", "[[expect]]".
  std::vector<std::string> concerns;
  // For a script's own rule, its check; null for the others.
  ScriptCheck check = nullptr;
};

// Every rule, in the order of `Rule`.
const std::array<RuleRow, kRuleCount>& RuleTable();

const RuleRow& Row(Rule rule);

// A finding of the rule, at its severity.
void Report(Diagnostics& diagnostics, Rule rule, SourcePos pos, const std::string& text);

// A finding of the rule at a severity of its own, for a rule whose findings
// are not all as sure.
void Report(Diagnostics& diagnostics, Rule rule, Severity severity, SourcePos pos, const std::string& text);

}  // namespace sim
