// BloodSword: while the weapon is in the player's inventory, a physical
// phase lights its particles and plays its sound; a long enough phase after
// a frob from the inventory ends in a flash.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::FlashShown;
using memory_engine::kContainedEnter;
using memory_engine::kContainedLeave;
using memory_engine::Message;
using memory_engine::ParticlesSet;
using memory_engine::SoundsStopped;
using memory_engine::TaggedSoundStarted;

// Sends one sword containment, frob and physical-phase messages and checks the answers, the stored
// state and the effects the engine recorded. The fixture attaches and starts the script; a test
// then puts the sword into the player and, where it wants a flash, sends "FrobInvBegin". Swing
// clears the effects before its phase and leaves the new ones behind, so Tags, Particles and Stops
// have to be read before the next clear. The inventory state is kept in the engine's store and
// outlives a reload, while a pending frob is lost with it.
constexpr const char kClass[] = "cScr_BloodSword";
// The two ends of the 32-bit range: a phase from kMin to kMax lasts 4294967295, which no 32-bit
// integer holds.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The objects are created by member initialisers, after the base class has built its engine and
// before SetUp runs, so SetUp can link them at once.
class BloodSwordTest : public EngineTest {
protected:
  void SetUp() override {
    // The links run from the particle object to the sword. Their order, glow before drip, is the
    // order the tests expect in Particles.
    engine.CreateLink("ParticleAttachement", glow, sword);
    engine.CreateLink("ParticleAttachement", drip, sword);
    // This link ends at a different sword. If the script switched particles without regard to the
    // link's end, "elsewhere" would appear as an extra entry in Particles.
    engine.CreateLink("ParticleAttachement", elsewhere, engine.CreateObject("other sword"));
    engine.Attach(sword, "BloodSword");
    engine.Send(sword, "BeginScript");
  }

  // A phase's length comes from the times carried in its two messages, so tests choose the times
  // freely and do not advance the engine's clock.
  std::int32_t Phase(const char* name, std::int32_t time) {
    Message message(name, sword);
    message.time = time;
    return engine.Send(message).answer;
  }

  // One physical phase from start to end; answers whether it flashed.
  bool Swing(std::int32_t start, std::int32_t end) {
    engine.ClearEffects();
    Phase("PhysMadePhysical", start);
    Phase("PhysMadeNonPhysical", end);
    return !engine.EffectsOf<FlashShown>().empty();
  }

  // The tags of the sounds started since the effects were cleared.
  std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    for (const auto& sound : engine.EffectsOf<TaggedSoundStarted>()) {
      // These checks use EXPECT because a fatal ASSERT cannot stand in a function that returns a
      // value. They let the tests compare the tags alone.
      EXPECT_EQ(sword, sound.object);
      EXPECT_EQ(sword, sound.source);
      EXPECT_EQ((std::array<std::int32_t, 3>{0, 0, 0}), sound.args);
      tags.push_back(sound.tags);
    }
    return tags;
  }

  // Pairs of particle object and on value, in the order the script switched them.
  std::vector<std::pair<ObjectId, std::int32_t>> Particles() const {
    std::vector<std::pair<ObjectId, std::int32_t>> set;
    for (const auto& particles : engine.EffectsOf<ParticlesSet>()) {
      set.emplace_back(particles.group, particles.on);
    }
    return set;
  }

  std::size_t Stops() const {
    const auto stops = engine.EffectsOf<SoundsStopped>();
    for (const auto& stop : stops) {
      EXPECT_EQ(sword, stop.object);
      EXPECT_EQ("", stop.schemaName);
      EXPECT_EQ(0, stop.arg);
    }
    return stops.size();
  }

  // Empty if nothing is stored, so a comparison with Int(0) also fails on a missing value.
  std::optional<Value> InInventory() const { return engine.Datum(sword, kClass, "m_iInInventory"); }

  // The script knows the player by the object of this name; without one, id 0 takes its place.
  const ObjectId player = engine.CreateObject("Player");
  const ObjectId sword = engine.CreateObject("blood sword");
  const ObjectId glow = engine.CreateObject("glow");
  const ObjectId drip = engine.CreateObject("drip");
  const ObjectId elsewhere = engine.CreateObject("elsewhere");
};

TEST_F(BloodSwordTest, OnlyThePlayersContainedMessagesChangeTheInventoryState) {
  const ObjectId chest = engine.CreateObject("chest");
  // The rows run in order on one sword, so each begins with the state the row before left. Answer
  // 0 means the player's message was taken, 1 that another container's was passed over. The last
  // row shows that event 0 from the player stores 0 just as leaving does.
  const struct {
    std::int32_t event;
    ObjectId container;
    std::int32_t answer;
    std::int32_t stored;
  } steps[] = {{kContainedEnter, chest, 1, 0},
               {kContainedEnter, player, 0, 1},
               {kContainedEnter, chest, 1, 1},
               {kContainedLeave, chest, 1, 1},
               {kContainedLeave, player, 0, 0},
               {kContainedEnter, player, 0, 1},
               {0, player, 0, 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "event " << step.event << ", container " << step.container);
    EXPECT_EQ(step.answer, engine.SendContained(sword, step.event, step.container));
    EXPECT_EQ(Int(step.stored), InInventory());
  }
}

TEST_F(BloodSwordTest, WithoutAPlayerObjectContainerZeroIsThePlayer) {
  // The fixture's engine already has a "Player", so this case needs an engine of its own, which
  // the test also has to release and check itself.
  Engine alone(&ScriptModuleInit);
  const ObjectId blade = alone.CreateObject("blade");
  alone.Attach(blade, "BloodSword");

  EXPECT_EQ(1, alone.SendContained(blade, kContainedEnter, alone.CreateObject("chest")));
  EXPECT_EQ(0, alone.SendContained(blade, kContainedEnter, 0));

  EXPECT_EQ(Int(1), alone.Datum(blade, kClass, "m_iInInventory"));
  alone.ReleaseScripts();
  EXPECT_TRUE(EngineBalanced(alone));
}

TEST_F(BloodSwordTest, OutsideTheInventoryPhasesDoNothing) {
  // With the frob set and a phase of 900, the inventory state is the one condition left unmet.
  engine.Send(sword, "FrobInvBegin");
  engine.ClearCalls();

  EXPECT_EQ(1, Phase("PhysMadePhysical", 100));
  EXPECT_EQ(1, Phase("PhysMadeNonPhysical", 1000));

  // One read of the stored state for each message, and no service requested: the inventory test
  // comes before any other work.
  EXPECT_EQ((std::vector<std::string>{"IScriptHost::ReadDatum", "IScriptHost::ReadDatum"}),
            CallsAmong(engine, {"IScriptHost::ReadDatum", "IScriptHost::QueryService"}));
}

TEST_F(BloodSwordTest, AnUnfrobbedPhaseLoopsItsSoundAndStopsIt) {
  // Phases have an effect once this has set the stored inventory state.
  engine.PutInto(sword, player);
  engine.ClearEffects();

  EXPECT_EQ(0, Phase("PhysMadePhysical", 100));
  EXPECT_EQ((std::vector<std::pair<ObjectId, std::int32_t>>{{glow, 1}, {drip, 1}}), Particles());
  EXPECT_EQ(std::vector<std::string>{"Event ActiveLoop"}, Tags());

  engine.ClearEffects();
  // At 4900 the phase is long enough, so the missing frob alone keeps the flash away.
  EXPECT_EQ(0, Phase("PhysMadeNonPhysical", 5000));
  EXPECT_EQ((std::vector<std::pair<ObjectId, std::int32_t>>{{glow, 0}, {drip, 0}}), Particles());
  EXPECT_EQ(1U, Stops());
  EXPECT_TRUE(engine.EffectsOf<FlashShown>().empty());
}

// A phase must last more than 119 to flash; a flash uses up the frob.
TEST_F(BloodSwordTest, AFrobbedPhaseFlashesWhenLongEnough) {
  engine.PutInto(sword, player);
  engine.Send(sword, "FrobInvBegin");

  // 1119 - 1000 is 119, one short of a flash, and the frob stays set. The next swing lasts 2120 -
  // 2000 = 120 and flashes without a new frob.
  EXPECT_FALSE(Swing(1000, 1119));
  EXPECT_EQ(std::vector<std::string>{"Event Activate"}, Tags());
  EXPECT_EQ(0U, Stops());

  EXPECT_TRUE(Swing(2000, 2120));
  EXPECT_EQ(std::vector<std::string>{"Event Activate"}, Tags());
  EXPECT_EQ(sword, engine.EffectsOf<FlashShown>()[0].object);

  // This phase lasts 6000, but the flash before it used up the frob, so the looping sound and its
  // stop are back.
  EXPECT_FALSE(Swing(3000, 9000));
  EXPECT_EQ(std::vector<std::string>{"Event ActiveLoop"}, Tags());
  EXPECT_EQ(1U, Stops());
}

TEST_F(BloodSwordTest, NoFlashSuppressesOnlyTheFlashAndKeepsTheFrob) {
  engine.SetDesignNote(sword, "noflash=1");
  engine.PutInto(sword, player);
  engine.Send(sword, "FrobInvBegin");

  EXPECT_FALSE(Swing(0, 500));
  // Both particle objects switched on and then off make four entries, so the rest of the phase ran
  // as usual.
  EXPECT_EQ(4U, Particles().size());

  engine.SetDesignNote(sword, "noflash=0");
  // No frob is sent between the two swings: this flash depends on the one the suppressed phase
  // kept.
  EXPECT_TRUE(Swing(1000, 1500));
  EXPECT_EQ(std::vector<std::string>{"Event Activate"}, Tags());
}

TEST_F(BloodSwordTest, EachPhaseMessageTestsTheFrobAsItIsThen) {
  engine.PutInto(sword, player);
  engine.ClearEffects();
  Phase("PhysMadePhysical", 0);
  engine.Send(sword, "FrobInvBegin");
  // The phase began unfrobbed with the loop, but its end finds the frob: no stop is sent, and 200
  // is long enough to flash.
  Phase("PhysMadeNonPhysical", 200);
  EXPECT_EQ(std::vector<std::string>{"Event ActiveLoop"}, Tags());
  EXPECT_EQ(0U, Stops());
  EXPECT_EQ(1U, engine.EffectsOf<FlashShown>().size());

  // The flash above used up the frob, so the opposite case needs a new one, which "InvDeSelect"
  // then drops in mid-phase.
  engine.Send(sword, "FrobInvBegin");
  engine.ClearEffects();
  Phase("PhysMadePhysical", 1000);
  engine.Send(sword, "InvDeSelect");
  Phase("PhysMadeNonPhysical", 2000);
  EXPECT_EQ(std::vector<std::string>{"Event Activate"}, Tags());
  EXPECT_EQ(1U, Stops());
  EXPECT_TRUE(engine.EffectsOf<FlashShown>().empty());
}

// Phase lengths beyond the 32-bit range are compared as they are.
TEST_F(BloodSwordTest, PhaseLengthsOfExtremeTimesDoNotOverflow) {
  engine.PutInto(sword, player);
  // In 32 bits the first length would wrap to -1 and the third, 2147483847, to a negative number,
  // and both flashes would be lost. The other two rows end before they start, so their lengths are
  // negative and must not flash.
  const struct {
    std::int32_t start;
    std::int32_t end;
    bool flashes;
  } cases[] = {{kMin, kMax, true}, {kMax, kMin, false}, {-200, kMax, true}, {kMax, kMax - 120, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    // Sent in each round because a flash in the round before uses up the frob.
    engine.Send(sword, "FrobInvBegin");
    EXPECT_EQ(c.flashes, Swing(c.start, c.end));
  }
}

TEST_F(BloodSwordTest, TheInventoryStateSurvivesReloadAndTheFrobDoesNot) {
  engine.PutInto(sword, player);
  engine.Send(sword, "FrobInvBegin");

  engine.SaveAndReload();
  engine.Send(sword, "BeginScript");

  // A phase of 1000 without a flash shows that the frob is gone; the sound shows that the
  // inventory state is still 1, even after the second "BeginScript".
  EXPECT_FALSE(Swing(0, 1000));
  EXPECT_EQ(std::vector<std::string>{"Event ActiveLoop"}, Tags());
}

TEST_F(BloodSwordTest, AMissingServiceIsReportedAndLeavesTheEngineBalanced) {
  engine.PutInto(sword, player);
  // Each row pairs a service with a message whose handler cannot finish without it. The stop of
  // the loop is reached without a frob, the flash only with one.
  struct {
    sWithdrawn missing;
    const char* message;
  } const cases[] = {
      {Without<IObjectSrv>("IObjectSrv"), "Contained"},
      {Without<ILinkSrv>("ILinkSrv"), "PhysMadePhysical"},
      {Without<IPGroupSrv>("IPGroupSrv"), "PhysMadePhysical"},
      {Without<ISoundScrSrv>("ISoundScrSrv"), "PhysMadePhysical"},
      {Without<ISoundScrSrv>("ISoundScrSrv"), "PhysMadeNonPhysical"},
      {Without<IPropertySrv>("IPropertySrv"), "PhysMadeNonPhysical"},
      {Without<IDarkPowerupsSrv>("IDarkPowerupsSrv"), "PhysMadeNonPhysical"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.missing.name) + " on " + c.message);
    // Frobbed only where the flash is the step that fails.
    engine.Send(sword, std::string(c.missing.name) == "IDarkPowerupsSrv" ? "FrobInvBegin" : "InvDeSelect");
    // Run while the services are still there, this gives the end messages a start time of 0 and so
    // a length of 1000, enough for the row that must reach the flash.
    Phase("PhysMadePhysical", 0);
    // ReportedFailure accepts exactly one debug line, so whatever earlier rounds logged has to go
    // first.
    engine.ClearEffects();
    c.missing.withdraw(engine);

    const std::int32_t answer = std::string(c.message) == "Contained"
                                    ? engine.SendContained(sword, kContainedLeave, player)
                                    : Phase(c.message, 1000);

    EXPECT_EQ(1, answer);
    EXPECT_TRUE(ReportedFailure(engine, "BloodSword", sword, MissingService(c.missing.name)));
    EXPECT_TRUE(EngineBalanced(engine));
    c.missing.restore(engine);
  }
  // The failed leave in the first round would have stored 0 had it got as far as the write.
  EXPECT_EQ(Int(1), InInventory());
}

}  // namespace
