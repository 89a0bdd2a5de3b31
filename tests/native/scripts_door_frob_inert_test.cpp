// DoorFrobInert: the objects a door marks "FrobInert" carry that
// metaproperty exactly while the door is closed and alive.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::kDoorClosed;
using memory_engine::kDoorOpen;
using memory_engine::kDoorOpening;
using memory_engine::MetapropertyChanged;

// Gives a door two marked objects and checks which of them carry the metaproperty, and which
// changes were made, after simulation, door, "Slain" and "Destroy" messages. The fixture attaches
// the script without starting it, so nothing is stored until a test sends a simulation start or
// writes the death flag itself. That flag lives in the engine's store, where tests both set and
// read it. MakeInert changes metaproperties too, so a test that reads Changes clears the effects
// after calling it.
constexpr const char kClass[] = "cScr_DoorFrobInert";

class DoorFrobInertTest : public EngineTest {
protected:
  void SetUp() override {
    // The three spellings of "FrobInert" all mark their object, so case does not count. The longer
    // "FrobInertia", a link without data and a link of another kind do not mark theirs. The first
    // object is linked twice to show that a second pass over it changes nothing.
    engine.CreateLink("ScriptParams", door, first, "FrobInert");
    engine.CreateLink("ScriptParams", door, second, "frobinert");
    engine.CreateLink("ScriptParams", door, first, "FROBINERT");
    engine.CreateLink("ScriptParams", door, unmarked, "FrobInertia");
    engine.CreateLink("ScriptParams", door, unmarked);
    engine.CreateLink("ControlDevice", door, unmarked);
    // Proves that objects the door does not mark are never touched.
    engine.AttachMetaproperty(unmarked, frobInert);
    engine.Attach(door, "DoorFrobInert");
  }

  // Which of the two marked objects carry the metaproperty.
  std::vector<ObjectId> Inert() const {
    // The result is in the order first, second, whatever order the script worked in, so tests can
    // compare whole lists.
    std::vector<ObjectId> inert;
    for (const ObjectId object : {first, second}) {
      if (engine.HasMetaproperty(object, frobInert)) {
        inert.push_back(object);
      }
    }
    return inert;
  }

  void MakeInert(const std::vector<ObjectId>& objects) {
    // Taking the metaproperty off both objects first leaves exactly the given ones with it,
    // whatever an earlier round left.
    for (const ObjectId object : {first, second}) {
      engine.DetachMetaproperty(object, frobInert);
    }
    for (const ObjectId object : objects) {
      engine.AttachMetaproperty(object, frobInert);
    }
  }

  // Each metaproperty change since the effects were cleared: object, attached.
  std::vector<std::pair<ObjectId, bool>> Changes() const {
    // Changes to any object are kept, so one made to an unmarked object would show up as an extra
    // entry.
    std::vector<std::pair<ObjectId, bool>> changes;
    for (const auto& change : engine.EffectsOf<MetapropertyChanged>()) {
      EXPECT_EQ(frobInert, change.metaproperty);
      changes.emplace_back(change.object, change.attached);
    }
    return changes;
  }

  // Empty as long as no flag is stored, which is different from a stored 0.
  std::optional<Value> Dead() const { return engine.Datum(door, kClass, "m_iDoorIsDead"); }

  const ObjectId door = engine.CreateObject("door");
  const ObjectId first = engine.CreateObject("first");
  const ObjectId second = engine.CreateObject("second");
  const ObjectId unmarked = engine.CreateObject("unmarked");
  const ObjectId frobInert = engine.CreateMetaproperty("FrobInert");
};

// Its start value is stored at a simulation start
// (script_start_values_test.cpp); a simulation stop asks nothing.
TEST_F(DoorFrobInertTest, SimulationStopReadsNothing) {
  EXPECT_EQ(0, engine.SendSim(door, false));
  EXPECT_EQ(std::nullopt, Dead());
  EXPECT_EQ(0U, engine.CallCount("IDoorSrv::ReadDoorState"));
  EXPECT_EQ(0U, engine.CallCount("ILinkSrv::ListLinks"));
}

TEST_F(DoorFrobInertTest, SimulationStartBringsTheMarkedObjectsIntoLine) {
  using Changed = std::vector<std::pair<ObjectId, bool>>;
  // An opening door already counts as not closed. In that row the first object carries nothing to
  // remove, so one change is expected. In the last row the door is closed but dead, and death
  // wins: both objects are released.
  const struct {
    std::int32_t doorState;
    std::int32_t dead;
    std::vector<ObjectId> inertBefore;
    std::vector<ObjectId> inertAfter;
    Changed changes;
  } cases[] = {
      // Reached twice, the first object is attached once: the second pass finds it done.
      {kDoorClosed, 0, {second}, {first, second}, {{first, true}}},
      {kDoorOpen, 0, {first, second}, {}, {{first, false}, {second, false}}},
      {kDoorOpening, 0, {second}, {}, {{second, false}}},
      {kDoorClosed, 1, {first, second}, {}, {{first, false}, {second, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "door state " << c.doorState << ", dead " << c.dead);
    engine.SetDoorState(door, c.doorState);
    // Stored before the start, the flag is kept by it; the start fills in 0 only where nothing is
    // stored.
    engine.SetDatum(door, kClass, "m_iDoorIsDead", Int(c.dead));
    MakeInert(c.inertBefore);
    engine.ClearEffects();
    engine.ClearCalls();

    EXPECT_EQ(0, engine.SendSim(door, true));

    const auto reads = engine.CallsTo("IDoorSrv::ReadDoorState");
    // The door's state is read once for the whole start, not once for each link. The assertion
    // also guards the index into reads below.
    ASSERT_EQ(1U, reads.size());
    EXPECT_EQ((std::vector<std::int32_t>{door}), reads[0].args);
    EXPECT_EQ(c.inertAfter, Inert());
    EXPECT_EQ(c.changes, Changes());
    EXPECT_TRUE(engine.HasMetaproperty(unmarked, frobInert));
  }
}

TEST_F(DoorFrobInertTest, OpeningReleasesAndClosingMakesInert) {
  // The new door counts as closed, so the start marks both objects, which gives the opening
  // something to release.
  engine.SendSim(door, true);
  ASSERT_EQ((std::vector<ObjectId>{first, second}), Inert());

  engine.OpenDoor(door);
  EXPECT_TRUE(Inert().empty());
  engine.CloseDoor(door);
  EXPECT_EQ((std::vector<ObjectId>{first, second}), Inert());

  // Opening and closing the door deliver one message of each name, and the script answers both
  // with 0.
  for (const char* name : {"DoorOpening", "DoorClose"}) {
    const auto delivered = engine.Messages(name, door);
    ASSERT_EQ(1U, delivered.size());
    EXPECT_EQ((std::vector<std::int32_t>{0}), delivered[0].answers);
  }
  EXPECT_TRUE(engine.HasMetaproperty(unmarked, frobInert));
}

TEST_F(DoorFrobInertTest, SlainKillsOnlyABreakableDoorAndLeavesTheObjectsAsTheyAre) {
  // A note value that begins with "$" is taken from the quest variable of that name. The 2 shows
  // that a value other than 1 also makes the door breakable.
  engine.SetQuestVar("sturdy", 0);
  engine.SetQuestVar("fragile", 2);
  // The row without a note has to come first, because the later rows set one and nothing removes
  // it again.
  const struct {
    const char* note;  // null: no note at all
    std::int32_t answer;
    bool dies;
  } cases[] = {{nullptr, 1, false},
               {"breakable=0", 1, false},
               {"breakable=$sturdy", 1, false},
               {"breakable=1", 0, true},
               {"breakable=$fragile", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note != nullptr ? c.note : "no note");
    if (c.note != nullptr) {
      engine.SetDesignNote(door, c.note);
    }
    engine.SetDatum(door, kClass, "m_iDoorIsDead", Int(0));
    engine.SetDoorState(door, kDoorOpen);
    // With the second object alone inert, both mistakes would show: a release would take it off,
    // and a marking would add the first.
    MakeInert({second});
    engine.ClearEffects();

    EXPECT_EQ(c.answer, engine.Send(door, "Slain"));

    EXPECT_EQ(Int(c.dies ? 1 : 0), Dead());
    EXPECT_TRUE(Changes().empty());
    // Closing tells the two outcomes apart: a living door adds the first object, while a dead one
    // leaves the second as the only inert one.
    engine.CloseDoor(door);
    const std::vector<ObjectId> inertAfterClosing =
        c.dies ? std::vector<ObjectId>{second} : std::vector<ObjectId>{first, second};
    EXPECT_EQ(inertAfterClosing, Inert());
  }
}

TEST_F(DoorFrobInertTest, SlainBreakableDoorReleasesAtTheNextSimulationStart) {
  engine.SetDesignNote(door, "breakable=1");
  engine.SendSim(door, true);
  engine.Send(door, "Slain");
  // "Slain" has stored the death but released nothing; that is left to the next start.
  ASSERT_EQ((std::vector<ObjectId>{first, second}), Inert());

  engine.SendSim(door, true);

  EXPECT_TRUE(Inert().empty());
  // Marked again by hand, the first object shows that a dead door still releases when it opens.
  MakeInert({first});
  engine.OpenDoor(door);
  EXPECT_TRUE(Inert().empty());
}

TEST_F(DoorFrobInertTest, DestroyReleasesForGood) {
  engine.SendSim(door, true);

  // Unlike "Slain", this needs no breakable note and releases the objects at once.
  EXPECT_EQ(0, engine.Send(door, "Destroy"));

  EXPECT_TRUE(Inert().empty());
  EXPECT_EQ(Int(1), Dead());
  // Neither a close nor a new start on the closed door may mark the objects again, because the
  // stored 1 outweighs the door's state.
  engine.CloseDoor(door);
  engine.SendSim(door, true);
  EXPECT_TRUE(Inert().empty());
}

TEST_F(DoorFrobInertTest, MissingServiceChangesNoObjectAndLeavesTheDoorAlive) {
  // Without this note "Slain" would leave the door alive anyway, and the check of the flag would
  // prove nothing for that row.
  engine.SetDesignNote(door, "breakable=1");
  const struct {
    sWithdrawn missing;
    const char* message;
  } cases[] = {{Without<IDoorSrv>("IDoorSrv"), "Sim"},
               {Without<ILinkSrv>("ILinkSrv"), "DoorClose"},
               {Without<IObjectSrv>("IObjectSrv"), "DoorOpening"},
               {Without<IPropertySrv>("IPropertySrv"), "Slain"},
               {Without<ILinkToolsSrv>("ILinkToolsSrv"), "Destroy"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    engine.SetDatum(door, kClass, "m_iDoorIsDead", Int(0));
    // One object with the metaproperty and one without: a release would change the first, a
    // marking the second, so any partial work shows in Changes.
    MakeInert({first});
    engine.ClearEffects();
    c.missing.withdraw(engine);

    // Making one side a std::string compares the text and not two pointers. "Sim" goes through
    // SendSim because it carries the start flag.
    const std::int32_t answer =
        c.message == std::string("Sim") ? engine.SendSim(door, true) : engine.Send(door, c.message);

    EXPECT_EQ(1, answer);
    EXPECT_TRUE(ReportedFailure(engine, "DoorFrobInert", door, MissingService(c.missing.name)));
    EXPECT_TRUE(Changes().empty());
    // "Slain" and "Destroy" would store 1, so a 0 here means that they failed before that write.
    EXPECT_EQ(Int(0), Dead());
    EXPECT_TRUE(EngineBalanced(engine));
    c.missing.restore(engine);
  }
}

}  // namespace
