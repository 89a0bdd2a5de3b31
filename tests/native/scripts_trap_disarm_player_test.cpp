// TrapDisarmPlayer: "TurnOn" takes the player's items of five archetypes
// into the trap's object; "TurnOff" hands everything in it to the player.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

// Checks a trap that moves items between two containers, the player and itself, by comparing their
// contents and the service calls that the test engine records. Items are created straight into the
// player's inventory with Item(), then TurnOn or TurnOff is sent to the trap. Tests that count
// calls first clear the record, so that their own preparations don't show up in it. The player is
// found by the object name "Player", so the case without one needs a second engine of its own.
class TrapDisarmPlayerTest : public EngineTest {
protected:
  void SetUp() override {
    // -59 inherits from -1953, so its items descend from two of the five.
    engine.CreateArchetypeWithId(-1953, "blades");
    // The parent -1953 was created just above because -59 names it as its parent here; the other
    // three get 0, meaning none.
    for (const ObjectId archetype : {-235, -59, -140, -2546}) {
      engine.CreateArchetypeWithId(archetype, "confiscated " + std::to_string(archetype), archetype == -59 ? -1953 : 0);
    }
    engine.Attach(trap, "TrapDisarmPlayer");
  }

  ObjectId Item(const std::string& name, ObjectId archetype) {
    const ObjectId item = engine.CreateObject(name, archetype);
    engine.PutInto(item, player);
    return item;
  }

  // Written in the order in which the trap tests them, with -59 ahead of its own parent -1953.
  static constexpr ObjectId kConfiscated[] = {-235, -59, -140, -1953, -2546};
  const ObjectId player = engine.CreateObject("Player");
  const ObjectId trap = engine.CreateObject("armoury");
  // Has no tie to the five, so its items must stay with the player on TurnOn.
  const ObjectId other = engine.CreateArchetype("food");
};

TEST_F(TrapDisarmPlayerTest, TurnOnTakesEveryItemOfTheFiveArchetypesAndLeavesTheRest) {
  std::vector<ObjectId> taken;
  for (const ObjectId archetype : kConfiscated) {
    taken.push_back(Item("item of " + std::to_string(archetype), archetype));
  }
  // Two steps below -1953 by way of -59, and itself not in the list: inheritance has to be
  // followed, not the direct archetype compared.
  const ObjectId descendant = engine.CreateArchetype("long sword", -59);
  taken.push_back(Item("by inheritance", descendant));
  const ObjectId bread = Item("bread", other);
  // Of a wanted archetype but in no container; it must stay where it is, since the trap goes
  // through the player's contents and not through all objects.
  const ObjectId loose = engine.CreateObject("loose", -235);
  engine.ClearCalls();

  EXPECT_EQ(0, engine.Send(trap, "TurnOn"));

  // The order counts too: the trap ends up with the six items in the order in which the player got
  // them.
  EXPECT_EQ(taken, engine.Contents(trap));
  EXPECT_EQ(std::vector<ObjectId>{bread}, engine.Contents(player));
  EXPECT_EQ(0, engine.ContainerOf(loose));
  // Each item leaves the inventory first, then goes in with kind 0, flag 1.
  const auto moves = engine.CallsTo("IContainSrv::PutInto");
  // Stops the test on a wrong count, because the loop below indexes the recorded moves.
  ASSERT_EQ(taken.size(), moves.size());
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_EQ((std::vector<std::int32_t>{taken[i], trap, 0, 1}), moves[i].args);
    EXPECT_EQ((std::vector<std::int32_t>{taken[i], 0}), engine.CallsTo("IContainSrv::TakeOut")[i].args);
  }
}

TEST_F(TrapDisarmPlayerTest, TheArchetypesAreTestedInOrderUpToTheFirstMatch) {
  // Descends from -59 (second in the list) and from -1953 (fourth).
  const ObjectId item = Item("double", -59);
  engine.ClearCalls();

  engine.Send(trap, "TurnOn");

  std::vector<std::int32_t> tested;
  // The walk must stop at -59, the second test. Carrying on to -1953 would match the same item
  // again and move it twice.
  for (const auto& call : engine.CallsTo("IObjectSrv::DescendsFrom")) {
    EXPECT_EQ(item, call.args[0]);
    tested.push_back(call.args[1]);
  }
  EXPECT_EQ((std::vector<std::int32_t>{-235, -59}), tested);
  EXPECT_EQ(1U, engine.CallCount("IContainSrv::PutInto"));
  EXPECT_EQ(std::vector<ObjectId>{item}, engine.Contents(trap));
}

TEST_F(TrapDisarmPlayerTest, ASecondTurnOnTakesOnlyWhatWasPickedUpSince) {
  const ObjectId first = Item("first", -140);
  engine.Send(trap, "TurnOn");
  engine.ClearCalls();

  // The first item now lies in the trap and not with the player, so there is nothing to move, and
  // the answer is still 0.
  EXPECT_EQ(0, engine.Send(trap, "TurnOn"));
  EXPECT_EQ(0U, engine.CallCount("IContainSrv::PutInto"));

  const ObjectId second = Item("second", -2546);
  engine.Send(trap, "TurnOn");
  EXPECT_EQ((std::vector<ObjectId>{first, second}), engine.Contents(trap));
}

TEST_F(TrapDisarmPlayerTest, TurnOffHandsBackEverythingInTheObjectWithOrWithoutATurnOn) {
  // An item outside the five archetypes: TurnOff does not filter, so it goes to the player as
  // well.
  const ObjectId stored = engine.CreateObject("there before", other);
  engine.PutInto(stored, trap);
  engine.ClearCalls();

  EXPECT_EQ(0, engine.Send(trap, "TurnOff"));
  EXPECT_EQ(std::vector<ObjectId>{stored}, engine.Contents(player));
  const auto transfers = engine.CallsTo("IContainSrv::TransferContents");
  ASSERT_EQ(1U, transfers.size());
  // One call moves the whole content, from the trap to the player, instead of one call per item.
  EXPECT_EQ((std::vector<std::int32_t>{trap, player, 1}), transfers[0].args);

  const ObjectId sword = Item("sword", -235);
  engine.Send(trap, "TurnOn");
  // Without this check the last part could pass for the wrong reason: a sword that never left the
  // player would give the same final contents.
  ASSERT_TRUE(engine.Contents(player).size() == 1 && engine.ContainerOf(sword) == trap);
  engine.Send(trap, "TurnOff");
  EXPECT_EQ((std::vector<ObjectId>{stored, sword}), engine.Contents(player));
  EXPECT_TRUE(engine.Contents(trap).empty());
}

// Without a "Player" object there is no player to walk or give to, and 0
// would stand for any object: nothing is walked, taken or handed to object
// 0, and a debug line says why.
TEST_F(TrapDisarmPlayerTest, WithoutAPlayerObjectNothingIsTakenOrGivenAndALineSaysWhy) {
  // The fixture's engine already holds a "Player", so a fresh one is set up by hand.
  Engine alone(&ScriptModuleInit);
  alone.CreateArchetypeWithId(-235, "swords");
  const ObjectId trapAlone = alone.CreateObject("armoury");
  const ObjectId chest = alone.CreateObject("chest");
  const ObjectId sword = alone.CreateObject("sword", -235);
  // The sword is of a wanted archetype and inside a container, so a walk over the contents of any
  // object would find and take it.
  alone.PutInto(sword, chest);
  const ObjectId stored = alone.CreateObject("stored", -235);
  alone.PutInto(stored, trapAlone);
  alone.Attach(trapAlone, "TrapDisarmPlayer");
  alone.ClearCalls();

  for (const char* message : {"TurnOn", "TurnOff"}) {
    SCOPED_TRACE(message);
    // Leaves just the line of the current message to be counted below.
    alone.ClearEffects();

    // A missing player is not treated as a failure: the answer is 0, with the debug line as the
    // sole sign.
    EXPECT_EQ(0, alone.Send(trapAlone, message));

    const auto lines = alone.DebugLines();
    ASSERT_EQ(1U, lines.size());
    // The line has eight text slots: script name, object number, sentence and message name fill
    // four, and the rest stay empty.
    EXPECT_EQ((std::array<std::string, 8>{"TrapDisarmPlayer", " #" + std::to_string(trapAlone) + ": ",
                                          "No object is named \"Player\", nothing done on ", message, "", "", "", ""}),
              lines[0].parts);
  }
  EXPECT_EQ(std::vector<ObjectId>{sword}, alone.Contents(chest));
  EXPECT_EQ(std::vector<ObjectId>{stored}, alone.Contents(trapAlone));
  // Covers both messages: the link walk is not even begun, so nothing depends on what a query for
  // object 0 would give.
  EXPECT_EQ(0U, alone.CallCount("ILinkSrv::ListLinks"));
  EXPECT_EQ(0U, alone.CallCount("IContainSrv::TransferContents"));
  alone.ReleaseScripts();
  EXPECT_TRUE(EngineBalanced(alone));
}

TEST_F(TrapDisarmPlayerTest, AMissingServiceIsReportedAndWhatMovedStaysMoved) {
  const ObjectId first = Item("first", -235);
  const ObjectId second = Item("second", -59);
  struct {
    sWithdrawn missing;
    // How many requests for the service still succeed before it goes missing.
    std::int32_t answersFirst;
    const char* message;
    std::vector<ObjectId> inTrap;
  } const cases[] = {
      {Without<IObjectSrv>("IObjectSrv"), 0, "TurnOn", {}},
      {Without<ILinkSrv>("ILinkSrv"), 0, "TurnOn", {}},
      {Without<IContainSrv>("IContainSrv"), 0, "TurnOn", {}},
      // The first item's move obtains the service once; the second's fails.
      {Without<IContainSrv>("IContainSrv"), 1, "TurnOn", {first}},
      {Without<IObjectSrv>("IObjectSrv"), 0, "TurnOff", {first}},
      {Without<IContainSrv>("IContainSrv"), 0, "TurnOff", {first}},
  };
  // The rows build on each other. The first three leave the trap empty, the fourth lets one item
  // through before failing, and the two TurnOff rows must then leave that item in the trap.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.missing.name) + " on " + c.message);
    engine.ClearEffects();
    c.missing.withdraw(engine, c.answersFirst);

    EXPECT_EQ(1, engine.Send(trap, c.message));

    EXPECT_TRUE(ReportedFailure(engine, "TrapDisarmPlayer", trap, MissingService(c.missing.name)));
    EXPECT_EQ(c.inTrap, engine.Contents(trap));
    EXPECT_TRUE(EngineBalanced(engine));
    // Brings the service back before the next row, which withdraws its own.
    c.missing.restore(engine);
  }
  // With all services back, a plain TurnOn picks up the remaining item, so the partial run neither
  // lost nor doubled anything.
  engine.Send(trap, "TurnOn");
  EXPECT_EQ((std::vector<ObjectId>{first, second}), engine.Contents(trap));
}

}  // namespace
