// A failed expectation of what a chooser sends says when a lock from the
// start, which no step opens, holds it.
#include <gtest/gtest.h>

#include <string>

#include "tests/sim/run_support.h"

namespace {

// A chooser with one lamp and a bulb it does not reach; `lock` and `steps`
// complete it, then one expectation.
std::string Chooser(const std::string& lock, const std::string& steps, const std::string& expect) {
  // `lock` follows the chooser's own keys directly, so it lands in that object's table, and
  // `expect` is the body of the one expectation. The TurnOn comes at 2s, which leaves room for a
  // step before it and one after it.
  return "[[archetype]]\nname = \"Sealed\"\nproperties = { Locked = 1 }\n"
         "[[object]]\nname = \"TheChooser\"\nscripts = [\"TrapRandomness\"]\n" +
         lock +
         "[[object]]\nname = \"Lamp\"\n[[object]]\nname = \"Bulb\"\n"
         "[[link]]\nflavor = \"ControlDevice\"\nfrom = \"TheChooser\"\nto = \"Lamp\"\n"
         "[[step]]\nat = \"2s\"\nsend = \"TurnOn\"\nto = \"TheChooser\"\n" +
         steps + "[[expect]]\n" + expect;
}

// The end of the account, from the semicolon on; what comes before it differs from case to case
// and is not compared.
const char kHeld[] =
    "; TheChooser is locked from the start and no step unlocks it, so TrapRandomness on it passes no \"TurnOn\" "
    "or \"TurnOff\" on: it never relays";
const char kFromChooser[] = "message = \"TurnOn\"\nfrom = \"TheChooser\"\nto = \"Lamp\"\n";
const char kToLamp[] = "message = \"TurnOn\"\nto = \"Lamp\"\n";

TEST(HeldAccountsTest, AFailureSaysALockFromTheStartHoldsTheSender) {
  // `held` is whether the expectation is met, `saysHeld` whether the account ends in kHeld. A
  // count of 0 to 1 is met by silence, so there is no failure to explain. An unlock at 1s lets the
  // TurnOn of 2s through; one at 3s is too late, yet the text would be untrue, as a step does
  // unlock the chooser. The unlocked chooser fails only because it passes on TurnOn where TurnOff
  // is expected.
  const struct {
    const char* what;
    std::string toml;
    bool held;
    bool saysHeld;
  } cases[] = {
      {"locked, from the chooser", Chooser("locked = true\n", "", kFromChooser), false, true},
      {"locked, to its lamp from anyone", Chooser("locked = true\n", "", kToLamp), false, true},
      {"locked by its archetype", Chooser("archetype = \"Sealed\"\n", "", kFromChooser), false, true},
      {"locked, to an object it does not reach",
       Chooser("locked = true\n", "", "message = \"TurnOn\"\nto = \"Bulb\"\n"), false, false},
      {"locked, of another sender",
       Chooser("locked = true\n", "", "message = \"TurnOn\"\nfrom = \"Bulb\"\nto = \"Lamp\"\n"), false, false},
      {"locked, held all the same",
       Chooser("locked = true\n", "", "message = \"TurnOn\"\nto = \"Lamp\"\ncount = [0, 1]\n"), true, false},
      {"unlocked by a step",
       Chooser("locked = true\n", "[[step]]\nat = \"1s\"\nunlock = \"TheChooser\"\n", kFromChooser), true, false},
      {"unlocked too late",
       Chooser("locked = true\n", "[[step]]\nat = \"3s\"\nunlock = \"TheChooser\"\n", kFromChooser), false, false},
      {"never locked", Chooser("", "", "message = \"TurnOff\"\nfrom = \"TheChooser\"\nto = \"Lamp\"\n"), false, false},
  };
  for (const auto& c : cases) {
    const sim::RunResult result = RunToml(c.toml);
    // Stops here if the count is wrong, since the lines below index the first expectation.
    ASSERT_EQ(1U, result.expectations.size()) << c.what;
    const std::string& account = result.expectations[0].account;
    EXPECT_EQ(c.held, result.expectations[0].held) << c.what << ": " << account;
    // The length is checked first: with a shorter account the subtraction would wrap and compare
    // would throw. The - 1 leaves out the closing null of the array.
    const bool says = account.size() >= sizeof kHeld - 1 &&
                      account.compare(account.size() - (sizeof kHeld - 1), sizeof kHeld - 1, kHeld) == 0;
    EXPECT_EQ(c.saysHeld, says) << c.what << ": " << account;
  }
}

// A relay on a locked object relays all the same: its failures say nothing of the lock.
TEST(HeldAccountsTest, ALockThatHoldsNoScriptGoesUnsaid) {
  // Expects the message at 2s although it is relayed at 1s, so the expectation fails for its time
  // alone.
  const sim::RunResult result = RunToml(
      "[[object]]\nname = \"Tolling\"\nscripts = [\"TrapRelayRepeat\"]\nnote = \"repeat=1\"\nlocked = true\n"
      "[[object]]\nname = \"Bell\"\n[[link]]\nflavor = \"ControlDevice\"\nfrom = \"Tolling\"\nto = \"Bell\"\n"
      "[[step]]\nat = \"1s\"\nsend = \"TurnOn\"\nto = \"Tolling\"\n"
      "[[expect]]\nmessage = \"TurnOn\"\nfrom = \"Tolling\"\nto = \"Bell\"\nat = \"2s\"\n");
  ASSERT_EQ(1U, result.expectations.size());
  EXPECT_FALSE(result.expectations[0].held);
  // Compares the whole account, so any added word about the lock would fail the test.
  EXPECT_EQ("it arrived at 1s instead", result.expectations[0].account);
}

}  // namespace
