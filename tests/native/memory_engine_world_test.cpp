// Objects, properties, locks, doors, containment, quest variables, random
// numbers and what the engine shows, as the services present them.
#include <array>
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace {

using memory_engine::Engine;
using memory_engine::MessageDelivered;
using memory_engine::Value;

// The order of the messages is kept, so comparing the result with a list also checks the sequence
// of delivery.
std::vector<std::string> Names(const std::vector<MessageDelivered>& messages) {
  std::vector<std::string> names;
  names.reserve(messages.size());
  for (const MessageDelivered& message : messages) {
    names.push_back(message.name);
  }
  return names;
}

using WorldTest = EngineTest;

TEST_F(WorldTest, ObjectsAreFoundByNameAndInheritAlongArchetypesAndMetaproperties) {
  const ObjectId weapon = engine.CreateArchetype("Weapon");
  const ObjectId sword = engine.CreateArchetype("Sword", weapon);
  engine.CreateArchetypeWithId(-235, "Key");
  const ObjectId blessed = engine.CreateMetaproperty("Blessed");
  const ObjectId item = engine.CreateObject("Blade", sword);
  engine.AttachMetaproperty(item, blessed);
  EXPECT_LT(weapon, 0);
  EXPECT_LT(blessed, 0);
  EXPECT_GT(item, 0);
  // The lookup ignores case, and 0 stands for no object. The name is already taken by then, so
  // creating a second object called Blade throws.
  EXPECT_EQ(item, engine.FindNamed("blade"));
  EXPECT_EQ(0, engine.FindNamed("Nothing"));
  EXPECT_THROW(engine.CreateObject("Blade"), std::invalid_argument);

  const auto objects = ObtainService<IObjectSrv>(engine);
  struct DescentCase {
    ObjectId archetype;
    std::int32_t expected;
  };
  // Descent covers the direct archetype, the one above it, an attached metaproperty and the object
  // itself. An unrelated archetype and the id 0 both give 0.
  for (const DescentCase& descent : {DescentCase{sword, 1}, DescentCase{weapon, 1}, DescentCase{item, 1},
                                     DescentCase{blessed, 1}, DescentCase{-235, 0}, DescentCase{0, 0}}) {
    std::int32_t result = 0;
    objects->DescendsFrom(&result, item, descent.archetype);
    EXPECT_EQ(descent.expected, result) << descent.archetype;
  }
  ComPtr<ITraitManager> traits;
  engine.Host().QueryInterface(ServiceTraits<ITraitManager>::iid, reinterpret_cast<void**>(traits.out()));
  // ArchetypeOf answers one step up and leaves out metaproperties, so the attached Blessed does
  // not appear; a root archetype answers 0.
  EXPECT_EQ(sword, traits->ArchetypeOf(item));
  EXPECT_EQ(weapon, traits->ArchetypeOf(sword));
  EXPECT_EQ(0, traits->ArchetypeOf(weapon));
}

TEST_F(WorldTest, MetapropertiesChangeOnlyWhenNeeded) {
  const ObjectId inert = engine.CreateMetaproperty("FrobInert");
  const ObjectId box = engine.CreateObject("Box");
  const auto objects = ObtainService<IObjectSrv>(engine);
  ObjectId found = 0;
  objects->FindNamed(&found, "FrobInert");
  EXPECT_EQ(inert, found);
  EXPECT_EQ(S_OK, objects->AttachMetaproperty(box, inert));
  EXPECT_NE(S_OK, objects->AttachMetaproperty(box, inert));
  std::int32_t has = 0;
  objects->TestMetaproperty(&has, box, inert);
  EXPECT_EQ(1, has);
  EXPECT_EQ(S_OK, objects->DetachMetaproperty(box, inert));
  EXPECT_NE(S_OK, objects->DetachMetaproperty(box, inert));
  // An ordinary object cannot serve as a metaproperty, so this is refused as well.
  EXPECT_NE(S_OK, objects->AttachMetaproperty(box, box));
  const auto changes = engine.EffectsOf<memory_engine::MetapropertyChanged>();
  // Of the five attach and detach calls only the two that changed something leave an effect; the
  // refused ones leave none.
  ASSERT_EQ(2U, changes.size());
  EXPECT_TRUE(changes[0].attached);
  EXPECT_FALSE(changes[1].attached);
}

TEST_F(WorldTest, PropertiesAreReadAsCopiesTheCallerFrees) {
  engine.SetDesignNote(7, "min_time=500");
  const auto properties = ObtainService<IPropertySrv>(engine);
  EXPECT_EQ(1, properties->HasProperty(7, "designnote"));
  EXPECT_EQ(0, properties->HasProperty(8, "DesignNote"));
  cScrValue note = EmptyValue();
  properties->ReadProperty(&note, 7, "DesignNote", nullptr);
  // The type is asserted first because value is a union: psz may be read as a pointer only when
  // the type says string.
  ASSERT_EQ(kScrString, note.type);
  EXPECT_STREQ("min_time=500", note.value.psz);
  // The string comes from the engine's allocator, so it has to go back through that same allocator
  // and not through delete or free.
  EXPECT_TRUE(engine.Allocator().Owns(note.value.psz));
  engine.Allocator().Free(note.value.psz);
  cScrValue none = EmptyValue();
  EXPECT_NE(S_OK, properties->ReadProperty(&none, 8, "DesignNote", nullptr));
  // A failed read leaves the value empty, so there is no string to free on that path.
  EXPECT_EQ(kScrEmpty, none.type);
  const cScrValue hue = IntValue(4);
  properties->WriteProperty(7, "Hue", &hue);
  EXPECT_EQ(Value{4}, engine.Property(7, "Hue"));
}

// As in the game, an object without a property of its own has the nearest
// one: its metaproperties' in the order attached, then its archetypes',
// nearest first; the module reads it through the property service.
TEST_F(WorldTest, PropertiesInheritFromMetapropertiesThenArchetypesNearestFirst) {
  const ObjectId grand = engine.CreateArchetype("Grand");
  const ObjectId parent = engine.CreateArchetype("Parent", grand);
  const ObjectId second = engine.CreateMetaproperty("Second");
  // First is created after Second but attached before it, so the expected order can come only from
  // attachment and not from creation.
  const ObjectId first = engine.CreateMetaproperty("First");
  const ObjectId item = engine.CreateObject("Item", parent);
  engine.AttachMetaproperty(item, first);
  engine.AttachMetaproperty(item, second);
  const auto properties = ObtainService<IPropertySrv>(engine);
  // One arrangement of holders and the object whose value should win. The rows mostly pair two
  // neighbouring levels, so each shows which of the two is nearer to the item.
  struct NearestCase {
    std::vector<ObjectId> holders;  // each gets the property, its id as the value
    std::int32_t expected;          // 0: none
  };
  const std::vector<NearestCase> cases = {
      {{grand}, grand},         {{grand, parent}, parent}, {{parent, second}, second},
      {{second, first}, first}, {{first, item}, item},     {{}, 0},
  };
  for (const NearestCase& nearest : cases) {
    // The rows share the same five objects, so the property is removed from all of them first; a
    // value left by an earlier row could otherwise be nearer than the one under test.
    for (const ObjectId holder : {grand, parent, second, first, item}) {
      engine.RemoveProperty(holder, "DesignNote");
    }
    for (const ObjectId holder : nearest.holders) {
      // The holder's id is the text itself, so the note read from the item tells which object
      // supplied it.
      engine.SetDesignNote(holder, std::to_string(holder));
    }
    EXPECT_EQ(nearest.expected != 0 ? 1 : 0, properties->HasProperty(item, "designnote")) << nearest.expected;
    cScrValue note = EmptyValue();
    const HRESULT read = properties->ReadProperty(&note, item, "DesignNote", nullptr);
    if (nearest.expected == 0) {
      EXPECT_NE(S_OK, read);
      EXPECT_EQ(kScrEmpty, note.type);
      // With no holder, nothing was allocated, so the row ends before the string checks and the
      // free.
      continue;
    }
    ASSERT_EQ(kScrString, note.type);
    EXPECT_EQ(std::to_string(nearest.expected), note.value.psz);
    engine.Allocator().Free(note.value.psz);
  }
  // A detached metaproperty no longer gives its property.
  engine.SetDesignNote(first, std::to_string(first));
  // The last row left no holder, so both are set again here. While both are attached, first would
  // win; after it is detached the item falls through to second, although first still has its own
  // property.
  engine.SetDesignNote(second, std::to_string(second));
  engine.DetachMetaproperty(item, first);
  EXPECT_EQ(Value{std::to_string(second)}, engine.Property(item, "DesignNote"));
}

TEST_F(WorldTest, AnInheritedLockHoldsAndRemovingTheOwnOneRevealsIt) {
  const ObjectId locked = engine.CreateArchetype("LockedChests");
  engine.SetLocked(locked, true);
  const ObjectId chest = engine.CreateObject("Chest", locked);
  const auto locks = ObtainService<ILockSrv>(engine);
  EXPECT_EQ(1, locks->TestLocked(&chest));
  // An own value of 0 hides the inherited lock, so having the property and being locked are
  // different things.
  engine.SetLocked(chest, false);
  EXPECT_EQ(0, locks->TestLocked(&chest));
  // The messages from setting the lock above are dropped, so the check below sees only what the
  // removal causes.
  engine.ClearEffects();
  // Removal changes the effective value from the chest's own 0 to the inherited 1, and the chest
  // hears NowLocked although nobody wrote a nonzero value to it.
  engine.RemoveProperty(chest, "Locked");
  EXPECT_EQ(1, locks->TestLocked(&chest));
  EXPECT_EQ(std::vector<std::string>{"NowLocked"}, Names(engine.Messages("", chest)));
}

// In before, nullopt means that the door has no Locked property at the start, which is kept apart
// from a stored 0.
struct LockCase {
  std::optional<std::int32_t> before;
  std::optional<std::int32_t> after;  // nullopt: removed
  std::vector<std::string> messages;
};

TEST_F(WorldTest, TheObjectHearsWhenLockedChangesBetweenZeroAndNonzero) {
  // Only a crossing between zero and nonzero counts, and absence reads as zero. So 1 to 2 is
  // silent, absent to 0 is silent, and removing a 1 gives NowUnlocked.
  const std::vector<LockCase> cases = {
      {0, 1, {"NowLocked"}}, {std::nullopt, 1, {"NowLocked"}},   {1, 0, {"NowUnlocked"}}, {1, 2, {}}, {0, 0, {}},
      {std::nullopt, 0, {}}, {1, std::nullopt, {"NowUnlocked"}},
  };
  const auto properties = ObtainService<IPropertySrv>(engine);
  const auto locks = ObtainService<ILockSrv>(engine);
  const ObjectId door = 3;
  for (const LockCase& lock : cases) {
    engine.RemoveProperty(door, "Locked");
    if (lock.before) {
      engine.SetProperty(door, "Locked", *lock.before);
    }
    // Removing and setting the property for the starting state may itself send messages, so the
    // effects are cleared just before the change under test.
    engine.ClearEffects();
    if (lock.after) {
      const cScrValue value = IntValue(*lock.after);
      properties->WriteProperty(door, "Locked", &value);
    } else {
      engine.RemoveProperty(door, "Locked");
    }
    EXPECT_EQ(lock.messages, Names(engine.Messages("", door)))
        << lock.before.value_or(-1) << " -> " << lock.after.value_or(-1);
    EXPECT_EQ(lock.after.value_or(0) != 0 ? 1 : 0, locks->TestLocked(&door));
  }
  // The call log holds the object id itself, 3, although TestLocked receives the address of the
  // variable.
  EXPECT_EQ(door, engine.CallsTo("ILockSrv::TestLocked")[0].args[0]);
}

TEST_F(WorldTest, TheTestSideLockSetterNotifiesToo) {
  engine.SetLocked(3, true);
  engine.SetLocked(3, false);
  EXPECT_EQ((std::vector<std::string>{"NowLocked", "NowUnlocked"}), Names(engine.Messages()));
  EXPECT_FALSE(engine.IsLocked(3));
}

TEST_F(WorldTest, DoorsOpenAndCloseWithTheirMessages) {
  const auto doors = ObtainService<IDoorSrv>(engine);
  // A door whose state was never set reads as closed.
  EXPECT_EQ(memory_engine::kDoorClosed, doors->ReadDoorState(4));
  engine.OpenDoor(4);
  EXPECT_EQ(memory_engine::kDoorOpen, doors->ReadDoorState(4));
  engine.CloseDoor(4);
  EXPECT_EQ(memory_engine::kDoorClosed, doors->ReadDoorState(4));
  // Setting the state directly sends no message, so the list below holds only those of OpenDoor
  // and CloseDoor.
  engine.SetDoorState(4, memory_engine::kDoorOpening);
  EXPECT_EQ(memory_engine::kDoorOpening, doors->ReadDoorState(4));
  EXPECT_EQ((std::vector<std::string>{"DoorOpening", "DoorClose"}), Names(engine.Messages("", 4)));
}

// "event@container" of each "Contained" the item received.
std::vector<std::string> ContainedMessages(const Engine& engine, ObjectId item) {
  std::vector<std::string> seen;
  for (const MessageDelivered& message : engine.Messages("Contained", item)) {
    seen.push_back(std::to_string(message.event) + "@" + std::to_string(message.container));
  }
  return seen;
}

TEST_F(WorldTest, ContainmentIsContainsLinksAndEachMoveTellsTheItem) {
  const ObjectId player = engine.CreateObject("Player");
  const ObjectId chest = engine.CreateObject("Chest");
  const ObjectId key = engine.CreateObject("Key");
  const auto contain = ObtainService<IContainSrv>(engine);
  contain->PutInto(key, player, 0, 1);
  // Putting the key where it already is changes nothing: there is still one link, and no further
  // message reaches the key.
  contain->PutInto(key, player, 0, 1);
  EXPECT_EQ(player, engine.ContainerOf(key));
  EXPECT_EQ(1U, engine.Links("Contains", player, key).size());
  contain->PutInto(key, chest, 0, 1);
  // The key is in the chest by now, so taking it out of the player has no effect. With container
  // 0, as in the next removal, it is taken out of whatever holds it.
  contain->TakeOut(key, player);
  EXPECT_EQ(chest, engine.ContainerOf(key));
  contain->TakeOut(key, 0);
  EXPECT_EQ(0, engine.ContainerOf(key));
  // Event 2 goes with entering a container and 3 with leaving one. The move from player to chest
  // therefore gives two messages, first 3 with the old container and then 2 with the new.
  EXPECT_EQ((std::vector<std::string>{"2@" + std::to_string(player), "3@" + std::to_string(player),
                                      "2@" + std::to_string(chest), "3@" + std::to_string(chest)}),
            ContainedMessages(engine, key));
  EXPECT_EQ((std::vector<std::int32_t>{key, chest, 0, 1}), engine.CallsTo("IContainSrv::PutInto")[2].args);
}

TEST_F(WorldTest, TransferringContentsMovesEveryItemInLinkOrder) {
  const ObjectId player = engine.CreateObject("Player");
  const ObjectId trap = engine.CreateObject("Trap");
  const ObjectId a = engine.CreateObject();
  const ObjectId b = engine.CreateObject();
  engine.PutInto(a, trap);
  engine.PutInto(b, trap);
  // Filling the trap already told both items that they were contained; clearing leaves only the
  // messages of the transfer.
  engine.ClearEffects();
  const auto contain = ObtainService<IContainSrv>(engine);
  contain->TransferContents(trap, player, 1);
  EXPECT_EQ((std::vector<ObjectId>{a, b}), engine.Contents(player));
  EXPECT_TRUE(engine.Contents(trap).empty());
  EXPECT_EQ((std::vector<std::string>{"3@" + std::to_string(trap), "2@" + std::to_string(player)}),
            ContainedMessages(engine, b));
}

TEST_F(WorldTest, QuestVariablesExistOnlyWhenSet) {
  engine.SetQuestVar("door_count", 4);
  const auto quests = ObtainService<IQuestSrv>(engine);
  EXPECT_EQ(1, quests->HasQuestVar("door_count"));
  EXPECT_EQ(4, quests->ReadQuestVar("door_count"));
  EXPECT_EQ(0, quests->HasQuestVar("other"));
  engine.RemoveQuestVar("door_count");
  EXPECT_EQ(0, quests->HasQuestVar("door_count"));
}

TEST_F(WorldTest, QueuedRandomResultsComeFirstExactlyAsQueued) {
  const auto data = ObtainService<IDataSrv>(engine);
  engine.QueueRandomInt(5);
  engine.QueueRandomInt(-9);
  engine.QueueRandomReal(0.25F);
  EXPECT_EQ(5, data->DrawRandomInt(0, 10));
  // A queued result is handed out without regard to the bounds, so -9 comes back from a range of 0
  // to 0. The bounds asked for are still logged, which the last check reads.
  EXPECT_EQ(-9, data->DrawRandomInt(0, 0));
  EXPECT_EQ(0.25F, data->DrawRandomReal());
  EXPECT_EQ((std::vector<std::int32_t>{0, 0}), engine.CallsTo("IDataSrv::DrawRandomInt")[1].args);
}

TEST_F(WorldTest, QueuedResultsNeverDrawnUnbalanceTheEngine) {
  engine.QueueRandomInt(5);
  engine.QueueRandomReal(0.5F);
  EXPECT_EQ(2U, engine.UnusedQueuedDraws());
  // Results left in the queue count against the balance, so a test that expects more draws than
  // the code makes does not pass unnoticed. Integers and reals add up in the same count, and each
  // draw below takes one from it.
  EXPECT_FALSE(EngineBalanced(engine));
  const auto data = ObtainService<IDataSrv>(engine);
  data->DrawRandomInt(0, 10);
  data->DrawRandomReal();
  EXPECT_EQ(0U, engine.UnusedQueuedDraws());
}

TEST_F(WorldTest, DrawnIntegersCoverBothBoundsAndAReversedRangeAnswersItsLowBound) {
  const auto data = ObtainService<IDataSrv>(engine);
  engine.SeedRandom(7);
  // One counter for each of 0, 1 and 2, since both bounds can be drawn. The asserts in the loop
  // stop the test before a value outside that range could be used as an index.
  std::vector<int> hits(3, 0);
  for (int i = 0; i < 300; ++i) {
    const std::int32_t drawn = data->DrawRandomInt(0, 2);
    ASSERT_GE(drawn, 0);
    ASSERT_LE(drawn, 2);
    ++hits[static_cast<std::size_t>(drawn)];
  }
  for (const int count : hits) {
    EXPECT_GT(count, 0);
  }
  EXPECT_EQ(0, data->DrawRandomInt(0, -1));
  // When the upper bound is below the lower, the first argument is the answer: 7 for the range 7
  // to 3.
  EXPECT_EQ(7, data->DrawRandomInt(7, 3));
}

TEST_F(WorldTest, DrawnRealsLieInTheHalfOpenUnitRange) {
  const auto data = ObtainService<IDataSrv>(engine);
  for (int i = 0; i < 1000; ++i) {
    // Nothing is queued here, so the values come from the generator, and the range holds for
    // those; a queued real is returned as it was queued.
    const float drawn = data->DrawRandomReal();
    ASSERT_GE(drawn, 0.0F);
    ASSERT_LT(drawn, 1.0F);
  }
}

TEST_F(WorldTest, SoundsCameraFlashesAndParticlesAreRecordedWithTheirArguments) {
  const ObjectId playerType = engine.CreateArchetype("Avatar");
  const ObjectId player = engine.CreateObject("Player", playerType);
  const ObjectId flash = engine.CreateObject("Flash");
  // The link belongs to the archetype and not to the player. The camera call on the player still
  // reports this flash as in force, so the lookup follows inheritance.
  engine.CreateLink("RenderFlash", playerType, flash);
  // The zeros are needed and not mere tidiness: the sound calls write into these slots, and an out
  // value that does not start at its preset is recorded as a problem.
  std::array<std::int32_t, 3> results{};
  const char* tags = "Event Activate";
  const char* schema = "";
  ObtainService<ISoundScrSrv>(engine)->StartSchemaSound(&results[0], player, 12, 0);
  ObtainService<ISoundScrSrv>(engine)->StartTaggedSound(&results[1], 9, &tags, 9, 0, 0, 0);
  ObtainService<ISoundScrSrv>(engine)->StopSounds(&results[2], 9, &schema, 0);
  ObtainService<ICameraSrv>(engine)->AttachToObject(player);
  ObtainService<ICameraSrv>(engine)->ReturnToObject(player);
  ObtainService<IDarkPowerupsSrv>(engine)->FlashFromObject(9);
  ObtainService<IPGroupSrv>(engine)->SetParticlesActive(11, 1);

  const auto schemaSounds = engine.EffectsOf<memory_engine::SchemaSoundStarted>();
  ASSERT_EQ(1U, schemaSounds.size());
  EXPECT_EQ(12, schemaSounds[0].schema);
  const auto tagged = engine.EffectsOf<memory_engine::TaggedSoundStarted>();
  ASSERT_EQ(1U, tagged.size());
  EXPECT_EQ("Event Activate", tagged[0].tags);
  EXPECT_EQ(9, tagged[0].source);
  EXPECT_EQ(1U, engine.EffectsOf<memory_engine::SoundsStopped>().size());
  const auto camera = engine.EffectsOf<memory_engine::CameraCalled>();
  ASSERT_EQ(2U, camera.size());
  EXPECT_EQ(memory_engine::CameraOperation::AttachToObject, camera[0].operation);
  EXPECT_EQ(memory_engine::CameraOperation::ReturnToObject, camera[1].operation);
  EXPECT_EQ(flash, camera[0].flashInForce);
  // at() throws when no flash was recorded, so the test fails there instead of reading past the
  // end of an empty vector.
  EXPECT_EQ(9, engine.EffectsOf<memory_engine::FlashShown>().at(0).object);
  const auto particles = engine.EffectsOf<memory_engine::ParticlesSet>();
  ASSERT_EQ(1U, particles.size());
  EXPECT_EQ(11, particles[0].group);
  EXPECT_EQ(1, particles[0].on);
}

}  // namespace
