// UnlinkOnContained: the first time the player takes the object, the links
// back from every object it marks "Unlink" go, and so do the marks.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;
using memory_engine::kContainedEnter;
using memory_engine::kContainedLeave;
using memory_engine::LinkDestroyed;

// Puts an object into containers and checks which links the UnlinkOnContained script removes. When
// the player takes the object, the script goes through its "ScriptParams" links whose data is
// "Unlink"; for each it removes the links of any flavor from the marked object back to this one,
// and then the mark. A stored flag, 0 after BeginScript, becomes 1 once that is done and makes
// later takings do nothing. The tests read that flag, the links that remain and the order of
// removals.
constexpr const char kClass[] = "cScr_ContainedUnlink";

class UnlinkOnContainedTest : public EngineTest {
protected:
  void SetUp() override {
    engine.Attach(item, "UnlinkOnContained");
    engine.Send(item, "BeginScript");
  }

  // Flavor "": every link.
  std::set<LinkId> LinkIds(const std::string& flavor = {}) const {
    // A set, since what counts here is which links remain; Destroyed returns a vector because the
    // order of removals is checked.
    std::set<LinkId> ids;
    for (const auto& link : engine.Links(flavor)) {
      ids.insert(link.id);
    }
    return ids;
  }

  std::vector<LinkId> Destroyed() const {
    std::vector<LinkId> ids;
    for (const auto& destroyed : engine.EffectsOf<LinkDestroyed>()) {
      ids.push_back(destroyed.id);
    }
    return ids;
  }

  // Returned as an optional, so a missing datum makes a comparison fail instead of throwing.
  std::optional<Value> Flag() const { return engine.Datum(item, kClass, "m_iAlreadyUnlinked"); }

  // The fixture creates no Player: tests do so themselves, because one of them needs a level
  // without it.
  const ObjectId item = engine.CreateObject("key");
  const ObjectId marked = engine.CreateObject("marked");
  const ObjectId other = engine.CreateObject("other");
};

TEST_F(UnlinkOnContainedTest, TakenByThePlayerRemovesTheBackLinksOfMarkedObjectsAndTheMarks) {
  const ObjectId player = engine.CreateObject("Player");
  const ObjectId second = engine.CreateObject("second marked");
  const LinkId mark = engine.CreateLink("ScriptParams", item, marked, "Unlink");
  // The text of a mark matches in any case.
  const LinkId secondMark = engine.CreateLink("ScriptParams", item, second, "UNLINK");
  const LinkId back = engine.CreateLink("ControlDevice", marked, item);
  // Neither the flavor nor the data of a back link matters: this one goes although its text is not
  // a mark.
  const LinkId otherFlavorBack = engine.CreateLink("ScriptParams", marked, item, "anything");
  const LinkId secondBack = engine.CreateLink("ControlDevice", second, item);
  // Links that stay: forward links besides the marks, links to third
  // objects, and everything around objects whose mark does not match.
  const std::set<LinkId> staying = {
      engine.CreateLink("ControlDevice", item, marked),      engine.CreateLink("ControlDevice", marked, other),
      engine.CreateLink("ControlDevice", other, item),       engine.CreateLink("ScriptParams", item, other, "Unlinked"),
      engine.CreateLink("ScriptParams", item, other, "Unl"), engine.CreateLink("ScriptParams", item, other),
      engine.CreateLink("Contains", marked, other),
  };
  engine.ClearEffects();

  EXPECT_EQ(0, engine.SendContained(item, kContainedEnter, player));

  // Had "Unlinked" or "Unl" passed for a mark, the link from other to item would be gone too, so
  // the text has to match as a whole.
  EXPECT_EQ(staying, LinkIds());
  // The back links of a marked object go first and its mark last, and one mark is finished before
  // the next is begun.
  EXPECT_EQ((std::vector<LinkId>{back, otherFlavorBack, mark, secondBack, secondMark}), Destroyed());
  EXPECT_EQ(Int(1), Flag());
}

TEST_F(UnlinkOnContainedTest, ContainedOtherThanThePlayerTakingItChangesNothing) {
  const ObjectId player = engine.CreateObject("Player");
  engine.CreateLink("ScriptParams", item, marked, "Unlink");
  engine.CreateLink("ControlDevice", marked, item);
  const std::set<LinkId> before = LinkIds();
  const struct {
    std::int32_t event;
    ObjectId container;
  } cases[] = {{kContainedLeave, player}, {0, player}, {kContainedEnter, other}, {kContainedEnter, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << ", container " << c.container);

    // The answer 1 and a flag still at 0 mean the message was not taken up, so a real taking
    // afterwards can still do its work. Container 0 is ignored here because a Player exists.
    EXPECT_EQ(1, engine.SendContained(item, c.event, c.container));

    EXPECT_EQ(before, LinkIds());
    EXPECT_EQ(Int(0), Flag());
  }
}

TEST_F(UnlinkOnContainedTest, WithoutAPlayerObjectOnlyContainerZeroCounts) {
  engine.CreateLink("ScriptParams", item, marked, "Unlink");

  EXPECT_EQ(1, engine.SendContained(item, kContainedEnter, other));
  EXPECT_EQ(1U, engine.Links().size());
  // With no object named Player the container to match is 0, so entering container 0 counts as the
  // taking and removes the mark.
  EXPECT_EQ(0, engine.SendContained(item, kContainedEnter, 0));
  EXPECT_TRUE(engine.Links().empty());
}

TEST_F(UnlinkOnContainedTest, FirstTakingWithoutMarksStillCountsAsDone) {
  const ObjectId player = engine.CreateObject("Player");

  EXPECT_EQ(0, engine.SendContained(item, kContainedEnter, player));

  // The flag records that the taking happened, not that a link was removed, so marks added
  // afterwards have no effect.
  EXPECT_EQ(Int(1), Flag());
}

TEST_F(UnlinkOnContainedTest, OnceUnlinkedLaterTakingsChangeNothing) {
  const ObjectId player = engine.CreateObject("Player");
  engine.PutInto(item, player);
  ASSERT_EQ(Int(1), Flag());
  const LinkId mark = engine.CreateLink("ScriptParams", item, marked, "Unlink");
  const LinkId back = engine.CreateLink("ControlDevice", marked, item);
  // Leaves the first taking out of the messages counted below.
  engine.ClearEffects();

  engine.TakeOut(item, player);
  engine.PutInto(item, player);

  const auto contained = engine.Messages("Contained", item);
  ASSERT_EQ(2U, contained.size());
  for (const auto& message : contained) {
    // The leaving gets 0 as well, where a leaving before the first taking gets 1: once the flag is
    // set, it decides the answer ahead of the event.
    EXPECT_EQ((std::vector<std::int32_t>{0}), message.answers);
  }
  EXPECT_TRUE(engine.LinkExists(mark));
  EXPECT_TRUE(engine.LinkExists(back));
}

// To the walk of back links an end of 0 means any object: a marking link
// whose record comes without its ends would have every link of the marked
// object, or ending at the script's, or of the level removed. It is left
// alone, with a debug line, and the taking still counts as done.
TEST_F(UnlinkOnContainedTest, AMarkingLinkReadWithoutItsEndsIsLeftAlone) {
  const ObjectId player = engine.CreateObject("Player");
  const LinkId mark = engine.CreateLink("ScriptParams", item, marked, "Unlink");
  // Besides the true back link, each of these links would betray a different walk. With the source
  // lost, marked to other would go too; with the dest lost, other to item; with both lost, even
  // other to marked.
  engine.CreateLink("ControlDevice", marked, item);
  engine.CreateLink("ControlDevice", marked, other);
  engine.CreateLink("ControlDevice", other, item);
  engine.CreateLink("ControlDevice", other, marked);
  const std::set<LinkId> before = LinkIds();
  const std::array<std::string, 8> report = {"UnlinkOnContained",
                                             " #" + std::to_string(item) + ": ",
                                             "Marking link read without its ends, left alone: ",
                                             std::to_string(mark),
                                             "",
                                             "",
                                             "",
                                             ""};
  const struct { bool source, dest; } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "without source " << c.source << ", without dest " << c.dest);
    // The pass before has set the flag to 1, and with it set the mark would not be looked at, so
    // each pass starts from 0.
    engine.SetDatum(item, kClass, "m_iAlreadyUnlinked", Int(0));
    engine.ClearEffects();
    engine.AnswerRecordsWithoutEnds(c.source, c.dest);

    EXPECT_EQ(0, engine.SendContained(item, kContainedEnter, player));

    EXPECT_EQ(before, LinkIds());
    const auto lines = engine.DebugLines();
    ASSERT_EQ(1U, lines.size());
    EXPECT_EQ(report, lines[0].parts);
    EXPECT_EQ(Int(1), Flag());
  }
  engine.AnswerRecordsWithoutEnds(false, false);
}

TEST_F(UnlinkOnContainedTest, MissingServiceLeavesTheLinksAndTriesAgainNextTime) {
  const ObjectId player = engine.CreateObject("Player");
  engine.CreateLink("ScriptParams", item, marked, "Unlink");
  engine.CreateLink("ControlDevice", marked, item);
  // Taken once for all passes, since a failing one may not remove even part of the links.
  const std::set<LinkId> before = LinkIds();
  for (const sWithdrawn& missing :
       {Without<IObjectSrv>("IObjectSrv"), Without<ILinkSrv>("ILinkSrv"), Without<ILinkToolsSrv>("ILinkToolsSrv")}) {
    SCOPED_TRACE(missing.name);
    engine.ClearEffects();
    missing.withdraw(engine);

    EXPECT_EQ(1, engine.SendContained(item, kContainedEnter, player));

    EXPECT_TRUE(ReportedFailure(engine, "UnlinkOnContained", item, MissingService(missing.name)));
    EXPECT_EQ(before, LinkIds());
    // A failed attempt does not set the flag, which is what lets a later taking do the work.
    EXPECT_EQ(Int(0), Flag());
    EXPECT_TRUE(EngineBalanced(engine));
    missing.restore(engine);
  }
  // All services are back and the flag is still 0, so this taking removes both the back link and
  // the mark.
  EXPECT_EQ(0, engine.SendContained(item, kContainedEnter, player));
  EXPECT_TRUE(engine.Links().empty());
}

}  // namespace
