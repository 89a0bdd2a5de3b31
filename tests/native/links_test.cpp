// Walking, matching and relaying along links.
#include "support/links.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/no_interface.h"
#include "tests/native/engine_fixture.h"

namespace {

using memory_engine::MessageDelivered;

// Records each visited link's id and destination; stops after `extra` visits
// when extra is positive.
struct Visits {
  // Both lists grow together: the same index in ids and dests is the same link.
  std::vector<LinkId> ids;
  std::vector<ObjectId> dests;
};

// A LinkVisitor whose context must point to a Visits. It copies what it needs during the call, as
// the cursor is only lent.
std::int32_t Record(ILinkSrv* /*links*/, ILinkCursor* cursor, void* context, std::intptr_t extra) {
  auto* visits = static_cast<Visits*>(context);
  sLinkRecord record{};
  cursor->CurrentLink(&record);
  visits->ids.push_back(cursor->CurrentId());
  visits->dests.push_back(record.dest);
  // With extra 1 the first visit makes the size 1 and answers 0, which stops the walk; with extra
  // 0 the answer stays 1 and the walk runs to its end.
  return extra > 0 && static_cast<std::intptr_t>(visits->ids.size()) >= extra ? 0 : 1;
}

// Leaves the walk by an exception, so that only the destructors of the walk's own objects can give
// the references back.
std::int32_t Fail(ILinkSrv* /*links*/, ILinkCursor* /*cursor*/, void* /*context*/, std::intptr_t /*extra*/) {
  throw std::runtime_error("visitor failed");
}

class LinkFunctionsTest : public EngineTest {
protected:
  // The engine is a member of the base class and so already built when these initializers use it.
  ObjectId a = engine.CreateObject("A");
  ObjectId b = engine.CreateObject("B");
  ObjectId c = engine.CreateObject("C");
};

TEST_F(LinkFunctionsTest, WalkVisitsEveryMatchingLinkAndCountsAStoppingVisit) {
  // Two links match; the third differs in flavor and the fourth in its source, so each filter has
  // something to reject.
  const LinkId ab = engine.CreateLink("ControlDevice", a, b);
  const LinkId ac = engine.CreateLink("ControlDevice", a, c);
  engine.CreateLink("ScriptParams", a, b);
  engine.CreateLink("ControlDevice", b, c);

  Visits all;
  EXPECT_EQ(2, ForEachLink("ControlDevice", a, 0, &Record, &all, 0));
  EXPECT_EQ((std::vector<LinkId>{ab, ac}), all.ids);

  // The full walk above advanced twice; without clearing, those calls would be counted in the last
  // check.
  engine.ClearCalls();
  Visits first;
  EXPECT_EQ(1, ForEachLink("ControlDevice", a, 0, &Record, &first, 1));
  EXPECT_EQ((std::vector<ObjectId>{b}), first.dests);
  // ForEachLink counts a link before it calls the visitor and leaves the loop before Advance, so a
  // stop at the first link gives count 1 and no Advance.
  EXPECT_EQ(0U, engine.CallCount("ILinkCursor::Advance"));
}

TEST_F(LinkFunctionsTest, WalkWithoutFlavorNameTakesEveryFlavorAndAsksNoFlavorId) {
  engine.CreateLink("ControlDevice", a, b);
  engine.CreateLink("ScriptParams", a, b, "x");
  engine.CreateLink("ScriptParams", a, c);
  Visits visits;
  // Both links from a to b count, whatever their flavor; the one to c is rejected by its
  // destination.
  EXPECT_EQ(2, ForEachLink(nullptr, a, b, &Record, &visits, 0));
  // For a null name the query passes flavor 0 itself instead of asking the link tools for an id.
  EXPECT_EQ(0U, engine.CallCount("ILinkToolsSrv::FlavorId"));

  Visits none;
  EXPECT_EQ(0, ForEachLink("Contains", a, 0, &Record, &none, 0));
  EXPECT_TRUE(none.ids.empty());
}

// The query's AtEnd takes a null cursor for the end, so none of the three functions calls through
// it.
TEST_F(LinkFunctionsTest, ANullCursorIsAnEmptyWalk) {
  // A link every query below would find, were the cursor real.
  engine.CreateLink("ScriptParams", a, b, "x");
  engine.AnswerNullCursors(true);
  Visits visits;
  // Filled with 7 so that a write to the record without a match would show.
  sLinkRecord record{7, 7, 7, {}};

  EXPECT_EQ(0, ForEachLink("ScriptParams", a, 0, &Record, &visits, 0));
  EXPECT_EQ(0, ForEachLinkWithData("ScriptParams", a, 0, "x", -1, &Record, &visits, 0));
  EXPECT_EQ(0, FindLinkWithData("ScriptParams", a, 0, &record, "x", -1));

  // One query for each function: the empty results come from the null cursor and not from an
  // earlier return.
  EXPECT_EQ(3U, engine.CallCount("ILinkSrv::ListLinks"));
  EXPECT_TRUE(visits.ids.empty());
  EXPECT_EQ(7, record.source);
  EXPECT_TRUE(EngineBalanced(engine));
}

struct DataCase {
  const char* data;      // what the caller looks for
  std::int32_t length;   // -1: the whole text
  const char* linkData;  // null: a link without data
  bool matches;
};

std::ostream& operator<<(std::ostream& out, const DataCase& c) {
  return out << "looking for " << (c.data != nullptr ? c.data : "(null)") << " length " << c.length << " in "
             << (c.linkData != nullptr ? c.linkData : "(no data)");
}

class DataMatchTest : public LinkFunctionsTest, public ::testing::WithParamInterface<DataCase> {};

// Runs each case through both functions that compare data. There is a single link, so the count is
// 0 or 1 and the id found is that link's or 0.
TEST_P(DataMatchTest, MatchesByTheComparedBytes) {
  const DataCase& c = GetParam();
  // A null linkData needs the call without data, because a std::string must not be built from a
  // null pointer.
  const LinkId link = c.linkData != nullptr ? engine.CreateLink("ScriptParams", a, b, std::string(c.linkData))
                                            : engine.CreateLink("ScriptParams", a, b);
  Visits visits;
  EXPECT_EQ(c.matches ? 1 : 0, ForEachLinkWithData("ScriptParams", a, 0, c.data, c.length, &Record, &visits, 0));
  EXPECT_EQ(c.matches ? 1U : 0U, visits.ids.size());
  EXPECT_EQ(c.matches ? link : 0, FindLinkWithData("ScriptParams", a, 0, nullptr, c.data, c.length));
}

// With -1, "FrobInert" compares 10 bytes, its zero included. "FrobInertia" fails at the tenth,
// zero against 'i', and "Frob" at the fifth, 'I' against zero. With length 3 the zero of "Unl" is
// not reached, so "unlink" matches. A null text ignores the length.
INSTANTIATE_TEST_SUITE_P(Data, DataMatchTest,
                         ::testing::Values(DataCase{"FrobInert", -1, "frobinert", true},
                                           DataCase{"FrobInert", -1, "FROBINERT", true},
                                           DataCase{"FrobInert", -1, "FrobInertia", false},
                                           DataCase{"FrobInert", -1, "Frob", false},
                                           DataCase{"FrobInert", -1, nullptr, false},
                                           DataCase{"FrobInert", -1, "", false}, DataCase{nullptr, -1, nullptr, true},
                                           DataCase{nullptr, -1, "", true}, DataCase{nullptr, -1, "x", false},
                                           // A caller's length matches on a prefix...
                                           DataCase{"Unl", 3, "unlink", true}, DataCase{"Unlock", 3, "UNLINK", true},
                                           // ...and one beyond both texts stops where both end.
                                           DataCase{"Unl", 40, "unl", true}, DataCase{"Unl", 40, "Unlink", false},
                                           DataCase{"Unlink", 40, "Unl", false}, DataCase{"Unl", -2, "Unlink", false},
                                           DataCase{"Unl", -2, "UNL", true}, DataCase{"-5", -1, "-5", true},
                                           DataCase{"5", -1, "05", false}, DataCase{"5", -1, "5 ", false}));

TEST_F(LinkFunctionsTest, FindLinkWithDataAnswersTheLastMatchAndItsRecord) {
  engine.CreateLink("ScriptParams", a, b, std::string("3"));
  engine.CreateLink("ScriptParams", a, c, std::string("4"));
  // Has the same data as the first link but another destination, so the id and the record both
  // tell whether the search went on past the first match.
  const LinkId second = engine.CreateLink("ScriptParams", a, c, std::string("3"));

  sLinkRecord record{};
  EXPECT_EQ(second, FindLinkWithData("ScriptParams", a, 0, &record, "3", -1));
  EXPECT_EQ(a, record.source);
  EXPECT_EQ(c, record.dest);
  EXPECT_EQ(engine.FlavorIdOf("ScriptParams"), record.flavor);

  sLinkRecord untouched{};
  // A marker that must survive: the record is written only on a match, so a caller's values stay
  // when 0 is answered.
  untouched.dest = 77;
  EXPECT_EQ(0, FindLinkWithData("ScriptParams", a, 0, &untouched, "9", -1));
  EXPECT_EQ(77, untouched.dest);
}

TEST_F(LinkFunctionsTest, GetFirstLinkDestLeavesTheSourceAloneWhenThereIsNoLink) {
  // A marker again: with no link the function returns before it reads a record or writes the
  // source.
  ObjectId source = 55;
  EXPECT_EQ(0, GetFirstLinkDest("SoundDescription", a, &source));
  EXPECT_EQ(55, source);

  engine.CreateLink("SoundDescription", a, c);
  EXPECT_EQ(c, GetFirstLinkDest("SoundDescription", a, &source));
  EXPECT_EQ(a, source);
  // The source is optional; null only skips that write.
  EXPECT_EQ(c, GetFirstLinkDest("SoundDescription", a, nullptr));
}

TEST_F(LinkFunctionsTest, RelaySendsFromTheObjectAlongEveryControlDeviceLink) {
  engine.CreateLink("ControlDevice", a, b);
  engine.CreateLink("ControlDevice", a, c);
  // Goes to b as well, so a relay that ignored the flavor would deliver three messages instead of
  // two.
  engine.CreateLink("ScriptParams", a, b);
  RelayToControlDevices("TurnOn", a, 0);

  const std::vector<MessageDelivered> sent = engine.Messages("TurnOn");
  ASSERT_EQ(2U, sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(a, sent[i].sender);
    // Expects delivery in the order in which the links were created: b, then c.
    EXPECT_EQ(i == 0 ? b : c, sent[i].receiver);
    // The integer type matters: a relayed 0 must arrive as an integer 0, not as an empty value.
    EXPECT_EQ(memory_engine::Value(std::int32_t{0}), sent[i].data1);
  }
}

TEST_F(LinkFunctionsTest, MetapropertiesChangeOnlyWhenNeeded) {
  const ObjectId inert = engine.CreateMetaproperty("FrobInert");
  // Two ways to get 0 without a change: b does not have the metaproperty, and the second name
  // finds no object.
  EXPECT_EQ(0, DetachMetapropertyByName("FrobInert", b));
  EXPECT_EQ(0, AttachMetapropertyByName("NoSuchThing", b));
  AttachMetapropertyByName("FrobInert", b);
  EXPECT_TRUE(engine.HasMetaproperty(b, inert));

  // Forgets the attach that was needed, so the sum below counts only what the repeated one does.
  engine.ClearCalls();
  EXPECT_EQ(0, AttachMetapropertyByName("FrobInert", b));
  EXPECT_EQ(0U,
            engine.CallCount("IObjectSrv::AttachMetaproperty") + engine.CallCount("IObjectSrv::DetachMetaproperty"));

  DetachMetapropertyByName("FrobInert", b);
  EXPECT_FALSE(engine.HasMetaproperty(b, inert));
}

// The query obtains the link service first and the tools second. When the second fails, the
// query's own destructor does not run, but its finished member is still destroyed and gives the
// link service back.
TEST_F(LinkFunctionsTest, MissingLinkToolsReleasesTheLinkServiceBeforeAnyVisit) {
  engine.CreateLink("ControlDevice", a, b);
  engine.Withdraw<ILinkToolsSrv>();
  Visits visits;
  // Caught by hand rather than with EXPECT_THROW because the text must name the service that is
  // missing.
  try {
    ForEachLink("ControlDevice", a, 0, &Record, &visits, 0);
    FAIL() << "no failure";
  } catch (const no_interface& failure) {
    EXPECT_STREQ("interface not available (ILinkToolsSrv)", failure.what());
  }
  EXPECT_TRUE(visits.ids.empty());
  // Checked here, right after the failure, and not left to the fixture's check at the end.
  EXPECT_EQ(0, engine.ServiceRefs<ILinkSrv>());
}

// The exception unwinds ForEachLink and destroys its query, whose members go in reverse order of
// declaration. Reordering those members would change the sequence expected here.
TEST_F(LinkFunctionsTest, AFailingVisitorReleasesCursorToolsAndLinksInThatOrder) {
  engine.CreateLink("ControlDevice", a, b);
  engine.ClearCalls();
  EXPECT_THROW(ForEachLink("ControlDevice", a, 0, &Fail, nullptr, 0), std::runtime_error);
  std::vector<std::string> releases;
  for (const auto& call : engine.Calls()) {
    // Keeps the operations that end in "::Release", which is 9 characters long. The size is tested
    // first because size() - 9 is unsigned and would wrap around for a shorter name.
    if (call.operation.size() > 9 && call.operation.compare(call.operation.size() - 9, 9, "::Release") == 0) {
      releases.push_back(call.operation);
    }
  }
  EXPECT_EQ((std::vector<std::string>{"ILinkCursor::Release", "ILinkToolsSrv::Release", "ILinkSrv::Release"}),
            releases);
}

}  // namespace
