// The relay-deeper-than-game rule on chains generated around the game's
// estimated depth: one relay past it is warned of, naming the chain's first
// and last object; as deep as it, or a chain broken by a timer, is not.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "sim/catalog/game_nesting.h"
#include "sim/catalog/script_catalog.h"
#include "sim/level/level_names.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"

namespace {

// A chain of `posts` TrapRelayRepeat posts relaying at once to a beacon; the
// post `timed` (0: none) is a TrapRandomTimer instead.
std::string Chain(int posts, int timed = 0) {
  std::ostringstream level;
  level << "[[object]]\nname = \"Lever\"\n";
  for (int post = 1; post <= posts; ++post) {
    level << "\n[[object]]\nname = \"Post" << post << "\"\n"
          << (post == timed ? "scripts = [\"TrapRandomTimer\"]\nnote = \"min_time=0,max_time=10\"\n"
                            : "scripts = [\"TrapRelayRepeat\"]\nnote = \"repeat=1\"\n");
  }
  level << "\n[[object]]\nname = \"Beacon\"\n";
  for (int post = 1; post <= posts; ++post) {
    level << "\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Post" << post << "\"\nto = \""
          << (post == posts ? std::string("Beacon") : "Post" + std::to_string(post + 1)) << "\"\n";
  }
  return level.str();
}

std::string Findings(const std::string& text) {
  sim::Diagnostics diagnostics("chain.toml");
  const auto level = sim::ReadLevel("chain.toml", text, sim::ScriptNames(), diagnostics);
  EXPECT_TRUE(level.has_value());
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  std::ostringstream out;
  sim::Print(diagnostics, out);
  return out.str();
}

TEST(LintDeepRelays, AChainOneRelayPastTheGamesDepthIsWarnedOfFromItsFirstToItsLastObject) {
  const std::string findings = Findings(Chain(sim::kGameNestingEstimate));
  EXPECT_EQ(std::string::npos, findings.find("relay-deeper-than-game")) << findings;
  const std::string broken = Findings(Chain(2 * sim::kGameNestingEstimate, sim::kGameNestingEstimate));
  EXPECT_EQ(std::string::npos, broken.find("relay-deeper-than-game")) << broken;
  EXPECT_EQ("chain.toml:5:8: warning: \"TurnOn\" passed on at Post1 goes " +
                std::to_string(sim::kGameNestingEstimate + 1) + " relays deep inside one delivery, down to Beacon; " +
                sim::GameNestingWords() +
                ", and prints \"Relays begun by #ID nested too deeply for the stack left, not delivered: TurnOn\"; "
                "break the chain with a TrapRandomTimer, which relays after the delivery [relay-deeper-than-game]\n",
            Findings(Chain(sim::kGameNestingEstimate + 1)));
}

}  // namespace
