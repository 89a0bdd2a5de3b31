// TrapRenderFlash: the player's archetype points at the trap's flash for the
// sound and the two camera calls, and its own "RenderFlash" link ends as it
// began on every path.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "module/script_module.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::CameraCalled;
using memory_engine::CameraOperation;
using memory_engine::LinkCreated;
using memory_engine::LinkDestroyed;
using memory_engine::SchemaSoundStarted;

// Fires a flash trap in a simulated engine and checks that the player's archetype has the trap's
// flash while the sound starts and the camera is attached and returned. The script swaps the
// archetype's "RenderFlash" link for one to the trap's flash, makes the calls, then swaps back.
// The fixture leaves it to the tests to give the archetype a flash of its own. Story turns
// recorded effects into lines that Link and Unlink spell the same way, so whole sequences compare
// as text. Tests that need a level without some of these objects build their own engine.
class TrapRenderFlashTest : public EngineTest {
protected:
  // The effects of this setup stay recorded, so tests that look at effects clear them before
  // sending TurnOn.
  void SetUp() override {
    engine.CreateLink("RenderFlash", trap, trapFlash);
    engine.CreateLink("SoundDescription", trap, schema);
    engine.Attach(trap, "TrapRenderFlash");
  }

  // The destinations of the archetype's "RenderFlash" links.
  std::vector<ObjectId> ArchetypeFlashes() const {
    std::vector<ObjectId> flashes;
    for (const auto& link : engine.Links("RenderFlash", avatar)) {
      flashes.push_back(link.dest);
    }
    return flashes;
  }

  // The effects that show what happened, one short line each.
  std::vector<std::string> Story() const {
    std::vector<std::string> story;
    // Effects of other kinds are passed over, so an exact comparison covers links, sound and
    // camera alone.
    for (const auto& effect : engine.Effects()) {
      if (const auto* created = std::get_if<LinkCreated>(&effect)) {
        story.push_back("link " + std::to_string(created->source) + "->" + std::to_string(created->dest));
      } else if (const auto* destroyed = std::get_if<LinkDestroyed>(&effect)) {
        story.push_back("unlink " + std::to_string(destroyed->source) + "->" + std::to_string(destroyed->dest));
      } else if (const auto* sound = std::get_if<SchemaSoundStarted>(&effect)) {
        story.push_back("sound " + std::to_string(sound->object) + " " + std::to_string(sound->schema) + " " +
                        std::to_string(sound->arg));
      } else if (const auto* camera = std::get_if<CameraCalled>(&effect)) {
        // The flash in force comes with the recorded camera call, so it shows what the archetype
        // had at that moment, not what it ends with. An operation other than AttachToObject is
        // written as a return.
        story.push_back(std::string(camera->operation == CameraOperation::AttachToObject ? "attach " : "return ") +
                        std::to_string(camera->object) + " showing " + std::to_string(camera->flashInForce));
      }
    }
    return story;
  }

  static std::string Link(ObjectId from, ObjectId to) {
    return "link " + std::to_string(from) + "->" + std::to_string(to);
  }
  static std::string Unlink(ObjectId from, ObjectId to) {
    return "unlink " + std::to_string(from) + "->" + std::to_string(to);
  }

  // Members are initialized in this order, and the player needs the archetype's id.
  const ObjectId avatar = engine.CreateArchetype("avatar");
  const ObjectId player = engine.CreateObject("Player", avatar);
  const ObjectId trap = engine.CreateObject("flash trap");
  const ObjectId trapFlash = engine.CreateObject("white flash");
  const ObjectId ownFlash = engine.CreateObject("own flash");
  const ObjectId schema = engine.CreateObject("thunder");
};

TEST_F(TrapRenderFlashTest, TheTrapsFlashIsInForceForTheSoundAndCameraCallsOnly) {
  const LinkId own = engine.CreateLink("RenderFlash", avatar, ownFlash);
  engine.ClearEffects();

  EXPECT_EQ(0, engine.Send(trap, "TurnOn"));

  const std::string showing = " showing " + std::to_string(trapFlash);
  // The old link goes before the new one is made, on the way in and on the way out, so the
  // archetype has a single flash during the sound and both camera calls.
  EXPECT_EQ((std::vector<std::string>{Unlink(avatar, ownFlash), Link(avatar, trapFlash),
                                      "sound " + std::to_string(player) + " " + std::to_string(schema) + " 0",
                                      "attach " + std::to_string(player) + showing,
                                      "return " + std::to_string(player) + showing, Unlink(avatar, trapFlash),
                                      Link(avatar, ownFlash)}),
            Story());
  EXPECT_EQ(std::vector<ObjectId>{ownFlash}, ArchetypeFlashes());
  // The flash comes back through a new link, so an id held from before TurnOn no longer names one.
  EXPECT_FALSE(engine.LinkExists(own));
}

TEST_F(TrapRenderFlashTest, AnArchetypeWithoutAFlashEndsWithoutOne) {
  engine.ClearEffects();

  engine.Send(trap, "TurnOn");

  // No link was removed on the way in, so none is put back: the trap's link is taken off and
  // nothing takes its place.
  EXPECT_TRUE(ArchetypeFlashes().empty());
  EXPECT_EQ(2U, engine.EffectsOf<CameraCalled>().size());
  EXPECT_EQ(trapFlash, engine.EffectsOf<CameraCalled>()[0].flashInForce);
}

TEST_F(TrapRenderFlashTest, WithoutASoundDescriptionTheFlashIsShownSilently) {
  // A separate engine, since SetUp has already given the fixture's trap a SoundDescription link.
  Engine quiet(&ScriptModuleInit);
  const ObjectId avatarHere = quiet.CreateArchetype("avatar");
  const ObjectId playerHere = quiet.CreateObject("Player", avatarHere);
  const ObjectId trapHere = quiet.CreateObject("trap");
  quiet.CreateLink("RenderFlash", trapHere, quiet.CreateObject("flash"));
  quiet.Attach(trapHere, "TrapRenderFlash");

  EXPECT_EQ(0, quiet.Send(trapHere, "TurnOn"));

  EXPECT_TRUE(quiet.EffectsOf<SchemaSoundStarted>().empty());
  // The sound call is left out altogether, not made without a schema.
  EXPECT_EQ(0U, quiet.CallCount("ISoundScrSrv::StartSchemaSound"));
  EXPECT_EQ(2U, quiet.EffectsOf<CameraCalled>().size());
  EXPECT_EQ(playerHere, quiet.EffectsOf<CameraCalled>()[1].object);
  quiet.ReleaseScripts();
  EXPECT_TRUE(EngineBalanced(quiet));
}

TEST_F(TrapRenderFlashTest, TheTrapsFlashBeingTheArchetypesOwnEndsAsItBegan) {
  engine.CreateLink("RenderFlash", avatar, trapFlash);
  engine.ClearEffects();

  engine.Send(trap, "TurnOn");

  EXPECT_EQ(std::vector<ObjectId>{trapFlash}, ArchetypeFlashes());
  // No shortcut is taken when both flashes are the same object: the link is removed and made on
  // the way in and again on the way out, giving 2 of each.
  EXPECT_EQ(2U, engine.EffectsOf<LinkDestroyed>().size());
  EXPECT_EQ(2U, engine.EffectsOf<LinkCreated>().size());
}

// Each replacement acts on the one link FindLink answers at that moment (the
// lowest id here) and on no other: an archetype with several flashes does
// not end as it began, as the engine's choice of link decides.
TEST_F(TrapRenderFlashTest, WithSeveralFlashesEachStepReplacesTheLinkFoundThen) {
  const ObjectId secondFlash = engine.CreateObject("second flash");
  engine.CreateLink("RenderFlash", avatar, ownFlash);
  engine.CreateLink("RenderFlash", avatar, secondFlash);
  // A second flash on the trap, linked later, must not be chosen: the story below still shows
  // trapFlash.
  engine.CreateLink("RenderFlash", trap, engine.CreateObject("later trap flash"));
  engine.ClearEffects();

  // On the way in the link to ownFlash is found and gives way to trapFlash. On the way out the
  // archetype has links to secondFlash and trapFlash; the one to secondFlash is found and replaced
  // by ownFlash, so the archetype ends with trapFlash and ownFlash.
  engine.Send(trap, "TurnOn");

  const auto story = Story();
  // Two link changes, a sound, two camera calls and two more link changes make 7. ASSERT stops the
  // test on another size, because the iterators below reach begin() + 5.
  ASSERT_EQ(7U, story.size());
  EXPECT_EQ((std::vector<std::string>{Unlink(avatar, ownFlash), Link(avatar, trapFlash)}),
            std::vector<std::string>(story.begin(), story.begin() + 2));
  EXPECT_EQ((std::vector<std::string>{Unlink(avatar, secondFlash), Link(avatar, ownFlash)}),
            std::vector<std::string>(story.begin() + 5, story.end()));
}

TEST_F(TrapRenderFlashTest, NoPlayerNoArchetypeOrNoTrapFlashTouchesNothing) {
  const struct {
    const char* what;
    bool player;
    bool archetype;
    bool trapFlash;
  } cases[] = {
      {"no archetype", true, false, true}, {"no player", false, true, true}, {"no trap flash", true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine for each case, because the fixture already has a player, an archetype and a
    // trap flash.
    Engine bare(&ScriptModuleInit);
    const ObjectId trapHere = bare.CreateObject("trap");
    const ObjectId avatarHere = c.archetype ? bare.CreateArchetype("avatar") : 0;
    if (c.player) {
      bare.CreateObject("Player", avatarHere);
    }
    if (c.trapFlash) {
      bare.CreateLink("RenderFlash", trapHere, bare.CreateObject("flash"));
    }
    bare.Attach(trapHere, "TrapRenderFlash");
    bare.ClearEffects();

    // An absent object is no failure: the answer is 0, where a missing service gives 1.
    EXPECT_EQ(0, bare.Send(trapHere, "TurnOn"));

    EXPECT_TRUE(bare.EffectsOf<LinkCreated>().empty());
    EXPECT_TRUE(bare.EffectsOf<LinkDestroyed>().empty());
    EXPECT_TRUE(bare.EffectsOf<CameraCalled>().empty());
    EXPECT_EQ(0U, bare.CallCount("ISoundScrSrv::StartSchemaSound"));
    // The archetype is asked for before the player is tested.
    EXPECT_EQ(1U, bare.CallCount("ITraitManager::ArchetypeOf"));
    bare.ReleaseScripts();
    EXPECT_TRUE(EngineBalanced(bare));
  }
}

// However TurnOn fails, the archetype's link is untouched or put back.
TEST_F(TrapRenderFlashTest, AMissingServiceNeverLeavesTheArchetypeWithTheTrapsFlash) {
  engine.CreateLink("RenderFlash", avatar, ownFlash);
  // The field answersFirst is how often the service still answers before it is gone, and replaced
  // tells whether the archetype's link has been swapped by then.
  struct {
    sWithdrawn missing;
    std::int32_t answersFirst;  // the link service fails inside the sound lookup
    bool replaced;
  } const cases[] = {
      {Without<IObjectSrv>("IObjectSrv"), 0, false}, {Without<ITraitManager>("ITraitManager"), 0, false},
      {Without<ILinkSrv>("ILinkSrv"), 0, false},     {Without<ILinkToolsSrv>("ILinkToolsSrv"), 0, false},
      {Without<ICameraSrv>("ICameraSrv"), 0, false}, {Without<ISoundScrSrv>("ISoundScrSrv"), 0, false},
      {Without<ILinkSrv>("ILinkSrv"), 1, true},
  };
  // The sound and camera services serve calls made after the swap, yet without them no link is
  // touched, so the script has to obtain both before its first change to the archetype.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.missing.name << " after " << c.answersFirst);
    // Read again in each pass, because a pass that swaps leaves the flash on a link with a new id.
    const LinkId before = engine.Links("RenderFlash", avatar).at(0).id;
    engine.ClearEffects();
    c.missing.withdraw(engine, c.answersFirst);

    EXPECT_EQ(1, engine.Send(trap, "TurnOn"));

    EXPECT_TRUE(ReportedFailure(engine, "TrapRenderFlash", trap, MissingService(c.missing.name)));
    EXPECT_EQ(std::vector<ObjectId>{ownFlash}, ArchetypeFlashes());
    EXPECT_EQ(c.replaced, !engine.LinkExists(before));
    // In the swapped case 2 links are made, the trap's and then the one that puts ownFlash back,
    // although the link service has stopped answering by then.
    EXPECT_EQ(c.replaced ? 2U : 0U, engine.EffectsOf<LinkCreated>().size());
    EXPECT_TRUE(engine.EffectsOf<CameraCalled>().empty());
    EXPECT_TRUE(EngineBalanced(engine));
    c.missing.restore(engine);
  }
}

}  // namespace
