// Links, flavors and cursors as the link services hand them out.
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "memory_engine_probe.h"
#include "module/script_module.h"

namespace {

using memory_engine::Engine;
using memory_engine::Value;

class LinksTest : public ProbeEngineTest {
protected:
  void SetUp() override {
    ProbeEngineTest::SetUp();
    // The ids are asked of the engine and not of the service, so these lookups do not appear among
    // the FlavorId calls that a test counts.
    controlDevice = engine.FlavorIdOf("ControlDevice");
    scriptParams = engine.FlavorIdOf("ScriptParams");
  }

  // The ids a fresh cursor yields, walking to the end.
  std::vector<LinkId> Walk(std::int32_t flavor, ObjectId from, ObjectId to) {
    const auto links = ObtainService<ILinkSrv>(engine);
    ComPtr<ILinkCursor> cursor;
    // The cursor handle takes over the reference that ListLinks hands out and gives it back on
    // return, so a walk leaves no live cursor behind.
    links->ListLinks(cursor.out(), flavor, from, to);
    std::vector<LinkId> ids;
    // AtEnd is asked before each read because reading a cursor past its end is recorded as a
    // problem. A query without matches skips the loop and yields an empty list.
    for (; cursor->AtEnd() == 0; cursor->Advance()) {
      ids.push_back(cursor->CurrentId());
    }
    return ids;
  }

  std::int32_t controlDevice = 0;
  std::int32_t scriptParams = 0;
};

TEST_F(LinksTest, TheScriptsFlavorsAreKnownFromTheStartAndUnknownNamesAnswerZero) {
  const auto tools = ObtainService<ILinkToolsSrv>(engine);
  // Flavor ids start at 1 and follow the order of the standard table, which leaves 0 free to mean
  // an unknown name.
  std::int32_t expected = 1;
  for (const char* name : memory_engine::kStandardFlavors) {
    EXPECT_EQ(expected++, tools->FlavorId(name)) << name;
  }
  EXPECT_EQ(controlDevice, tools->FlavorId("controldevice"));
  EXPECT_EQ(0, tools->FlavorId("NoSuchFlavor"));
  EXPECT_EQ(0, tools->FlavorId(nullptr));
  const auto calls = engine.CallsTo("ILinkToolsSrv::FlavorId");
  // Nine calls are the six standard names, "controldevice", "NoSuchFlavor" and null. Counted from
  // 0, the unknown name is therefore call 7.
  ASSERT_EQ(9U, calls.size());
  EXPECT_EQ("NoSuchFlavor", calls[7].texts[0]);
  EXPECT_EQ((std::vector<std::string>{"ILinkToolsSrv::FlavorId: unknown flavor NoSuchFlavor",
                                      "ILinkToolsSrv::FlavorId: unknown flavor (null)"}),
            engine.Problems());
  // The two unknown names were asked on purpose. Their problems are cleared here because the
  // fixture expects none at the end.
  engine.ClearProblems();
  // A new flavor takes the next free id, 7 after the six standard ones, and the service knows it
  // from then on.
  EXPECT_EQ(7, engine.DefineFlavor("Owns"));
  EXPECT_EQ(7, tools->FlavorId("Owns"));
}

TEST_F(LinksTest, CreateReadAndDestroyThroughTheServices) {
  const auto links = ObtainService<ILinkSrv>(engine);
  const auto tools = ObtainService<ILinkToolsSrv>(engine);
  LinkId id = 0;
  EXPECT_EQ(S_OK, links->CreateLink(&id, controlDevice, 1, 2));
  ASSERT_NE(0, id);
  sLinkRecord record{};
  EXPECT_EQ(S_OK, tools->ReadLink(id, &record));
  EXPECT_EQ(1, record.source);
  EXPECT_EQ(2, record.dest);
  EXPECT_EQ(controlDevice, record.flavor);
  EXPECT_EQ(S_OK, links->DestroyLink(id));
  // The link is gone by now, so destroying it again fails.
  EXPECT_NE(S_OK, links->DestroyLink(id));
  // The sevens are markers: after the failed read the source is still 7, which shows that the
  // record was not written to.
  sLinkRecord untouched{7, 7, 7, {}};
  EXPECT_NE(S_OK, tools->ReadLink(id, &untouched));
  EXPECT_EQ(7, untouched.source);
  LinkId refused = 0;
  // No flavor has the id 99, so no link is made.
  EXPECT_NE(S_OK, links->CreateLink(&refused, 99, 1, 2));
  const auto created = engine.EffectsOf<memory_engine::LinkCreated>();
  const auto destroyed = engine.EffectsOf<memory_engine::LinkDestroyed>();
  // The failed calls leave no effect: one creation and one destruction are logged, not two of
  // either.
  ASSERT_EQ(1U, created.size());
  ASSERT_EQ(1U, destroyed.size());
  EXPECT_EQ("ControlDevice", destroyed[0].flavor);
  EXPECT_EQ(id, destroyed[0].id);
}

TEST_F(LinksTest, QueriesMatchFlavorSourceAndDestWithZeroForAny) {
  const LinkId a = engine.CreateLink("ControlDevice", 1, 2);
  const LinkId b = engine.CreateLink("ControlDevice", 1, 3);
  const LinkId c = engine.CreateLink("ScriptParams", 1, 2, "Unlink");
  const LinkId d = engine.CreateLink("ControlDevice", 4, 2);
  struct QueryCase {
    std::int32_t flavor;
    ObjectId from, to;
    std::vector<LinkId> expected;
  };
  // Flavor 0 from 1 to 2 matches a and c, for b ends at 3 and d starts at 4. Results come in order
  // of creation. The last case is empty because object 2 is the end of ControlDevice links and not
  // the start of one, so direction matters.
  const std::vector<QueryCase> cases = {
      {controlDevice, 1, 0, {a, b}}, {0, 1, 2, {a, c}},       {0, 0, 2, {a, c, d}},
      {scriptParams, 0, 0, {c}},     {0, 0, 0, {a, b, c, d}}, {controlDevice, 2, 0, {}},
  };
  const auto links = ObtainService<ILinkSrv>(engine);
  for (const QueryCase& query : cases) {
    EXPECT_EQ(query.expected, Walk(query.flavor, query.from, query.to))
        << query.flavor << " " << query.from << " " << query.to;
    LinkId found = 0;
    links->FindLink(&found, query.flavor, query.from, query.to);
    // FindLink answers the first link that a walk with the same query would yield, or 0 when there
    // is none.
    EXPECT_EQ(query.expected.empty() ? 0 : query.expected.front(), found);
  }
}

TEST_F(LinksTest, ACursorReadsTheLinkItStandsOnAndItsData) {
  engine.CreateLink("ScriptParams", 1, 2, "FrobInert");
  engine.CreateLink("ScriptParams", 1, 3);
  const auto links = ObtainService<ILinkSrv>(engine);
  ComPtr<ILinkCursor> cursor;
  links->ListLinks(cursor.out(), scriptParams, 1, 0);
  // The open cursor counts as live until its handle lets go at the end of the test.
  EXPECT_EQ(1, engine.LiveCursors());
  sLinkRecord record{};
  cursor->CurrentLink(&record);
  EXPECT_EQ(2, record.dest);
  EXPECT_STREQ("FrobInert", static_cast<const char*>(cursor->CurrentData()));
  cursor->Advance();
  // The second link was made without data, which reads as null and not as an empty string.
  EXPECT_EQ(nullptr, cursor->CurrentData());
  cursor->Advance();
  EXPECT_NE(0, cursor->AtEnd());
}

TEST_F(LinksTest, AWalkGoesOnWhenTheCurrentLinkIsDestroyed) {
  const LinkId first = engine.CreateLink("ControlDevice", 1, 2, "data");
  const LinkId second = engine.CreateLink("ControlDevice", 1, 3);
  const auto links = ObtainService<ILinkSrv>(engine);
  ComPtr<ILinkCursor> cursor;
  links->ListLinks(cursor.out(), controlDevice, 1, 0);
  // Destroys the link under the cursor, as a script does when it removes links while it walks
  // them.
  links->DestroyLink(cursor->CurrentId());
  // Still standing on the destroyed link: its id and record, but no data.
  EXPECT_EQ(first, cursor->CurrentId());
  sLinkRecord record{};
  cursor->CurrentLink(&record);
  EXPECT_EQ(2, record.dest);
  EXPECT_EQ(nullptr, cursor->CurrentData());
  cursor->Advance();
  // The walk must not have ended here, since the next line reads the cursor.
  ASSERT_EQ(0, cursor->AtEnd());
  EXPECT_EQ(second, cursor->CurrentId());
  // The same again on the last link: advancing from a destroyed link with nothing behind it
  // reaches the end.
  links->DestroyLink(cursor->CurrentId());
  cursor->Advance();
  EXPECT_NE(0, cursor->AtEnd());
  EXPECT_TRUE(engine.Links().empty());
}

TEST_F(LinksTest, AWalkSkipsLinksDestroyedAheadAndDoesNotSeeLinksMadeSince) {
  const LinkId first = engine.CreateLink("ControlDevice", 1, 2);
  const LinkId doomed = engine.CreateLink("ControlDevice", 1, 3);
  const LinkId last = engine.CreateLink("ControlDevice", 1, 4);
  const auto links = ObtainService<ILinkSrv>(engine);
  ComPtr<ILinkCursor> cursor;
  links->ListLinks(cursor.out(), controlDevice, 1, 0);
  std::vector<LinkId> walked;
  for (; cursor->AtEnd() == 0; cursor->Advance()) {
    walked.push_back(cursor->CurrentId());
    // At the first step the link to object 3, still ahead, is destroyed and one to object 5 is
    // made. The walk then yields the links to 2 and 4: a cursor keeps to the links it found when
    // it was made, less those destroyed since.
    if (walked.size() == 1) {
      links->DestroyLink(doomed);
      LinkId made = 0;
      links->CreateLink(&made, controlDevice, 1, 5);
    }
  }
  EXPECT_EQ((std::vector<LinkId>{first, last}), walked);
}

TEST(MemoryEngineLinks, ReadingACursorPastItsEndIsAProblem) {
  // This test has its own engine and not the fixture, because it leaves problems standing when it
  // ends.
  Engine engine(&ScriptModuleInit);
  {
    const auto links = ObtainService<ILinkSrv>(engine);
    ComPtr<ILinkCursor> cursor;
    // The engine holds no links, so the cursor stands at its end from the start.
    links->ListLinks(cursor.out(), 0, 1, 0);
    ASSERT_NE(0, cursor->AtEnd());
    sLinkRecord record{};
    EXPECT_NE(S_OK, cursor->CurrentLink(&record));
    EXPECT_EQ(0, cursor->CurrentId());
  }
  // The two reads past the end count as one problem each; asking AtEnd adds none. The block above
  // has closed, so the cursor is released before the live ones are counted.
  EXPECT_EQ(2U, engine.Problems().size());
  EXPECT_EQ(0, engine.LiveCursors());
}

TEST_F(LinksTest, SendAlongLinksDeliversACopyOfTheDataFromTheSourceAlongEachLinkOfTheFlavor) {
  engine.Attach(2, "ProbeA");
  engine.Attach(3, "ProbeA");
  engine.CreateLink("ControlDevice", 1, 2);
  engine.CreateLink("ControlDevice", 1, 3);
  engine.CreateLink("ScriptParams", 1, 4);
  // This link and the one before it must not be followed: one has another flavor, the other
  // another source.
  engine.CreateLink("ControlDevice", 5, 2);
  const auto links = ObtainService<ILinkSrv>(engine);
  cScrValue data = EmptyValue();
  data.SetString("go");
  const ObjectId from = 1;
  EXPECT_EQ(2, links->SendAlongLinks(&from, "TurnOn", controlDevice, &data));
  // The data still belongs to the caller after the call, and its text is an allocator block, so it
  // has to be freed here to leave the engine balanced.
  memory_engine::FreeScrValue(data, engine.Allocator());
  const auto sent = engine.Messages("TurnOn");
  ASSERT_EQ(2U, sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(1, sent[i].sender);
    // Messages go out in order of link creation, so the receivers are 2 and then 3.
    EXPECT_EQ(static_cast<ObjectId>(2 + i), sent[i].receiver);
    EXPECT_EQ(Value{std::string("go")}, sent[i].data1);
  }
  EXPECT_EQ(2U, ProbeScript::Seen().size());
}

TEST_F(LinksTest, SendAlongLinksWithNullDataIsAProblemAndSendsAnEmptyValue) {
  engine.CreateLink("ControlDevice", 1, 2);
  const auto links = ObtainService<ILinkSrv>(engine);
  const ObjectId from = 1;
  // The answer counts the links followed, not the scripts reached: it is 1 although object 2 has
  // no script.
  EXPECT_EQ(1, links->SendAlongLinks(&from, "TurnOn", controlDevice, nullptr));
  EXPECT_EQ(Value{}, engine.Messages("TurnOn").at(0).data1);
  EXPECT_EQ(std::vector<std::string>{"ILinkSrv::SendAlongLinks: null data"}, engine.Problems());
  engine.ClearProblems();
}

TEST_F(LinksTest, ListLinksCanBeMadeToAnswerANullCursor) {
  const LinkId id = engine.CreateLink("ControlDevice", 1, 2);
  engine.AnswerNullCursors(true);
  {
    const auto links = ObtainService<ILinkSrv>(engine);
    ILinkCursor* cursor = nullptr;
    // The call reports success although it yields no cursor, so a caller has to test the pointer
    // and not just the result.
    EXPECT_EQ(S_OK, links->ListLinks(&cursor, 0, 1, 0));
    EXPECT_EQ(nullptr, cursor);
    EXPECT_EQ(0, engine.LiveCursors());
  }
  // Walk uses its cursor without a null test, so real cursors must be back before it is called.
  engine.AnswerNullCursors(false);
  EXPECT_EQ(std::vector<LinkId>{id}, Walk(0, 1, 0));
}

TEST_F(LinksTest, CursorRecordsCanBeMadeToComeWithoutEnds) {
  engine.CreateLink("ControlDevice", 1, 2);
  // Each end can be blanked without the other: a blanked end reads as 0, while the flavor stays as
  // it is. The last case turns both off again and gets the whole record.
  const struct {
    bool source, dest;
    ObjectId expectedSource, expectedDest;
  } cases[] = {{true, false, 0, 2}, {false, true, 1, 0}, {true, true, 0, 0}, {false, false, 1, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "without source " << c.source << ", without dest " << c.dest);
    engine.AnswerRecordsWithoutEnds(c.source, c.dest);
    const auto links = ObtainService<ILinkSrv>(engine);
    ComPtr<ILinkCursor> cursor;
    links->ListLinks(cursor.out(), controlDevice, 1, 0);
    sLinkRecord record{};
    EXPECT_EQ(S_OK, cursor->CurrentLink(&record));
    EXPECT_EQ(c.expectedSource, record.source);
    EXPECT_EQ(c.expectedDest, record.dest);
    EXPECT_EQ(controlDevice, record.flavor);
  }
}

TEST_F(LinksTest, CursorsAreCountedUntilTheirLastRelease) {
  const auto links = ObtainService<ILinkSrv>(engine);
  ILinkCursor* cursor = nullptr;
  links->ListLinks(&cursor, 0, 0, 0);
  cursor->AddRef();
  // ListLinks hands out one reference and AddRef makes two, so this release leaves one and the
  // cursor lives on. The release further down is the last and ends it.
  cursor->Release();
  EXPECT_EQ(1, engine.LiveCursors());
  EXPECT_FALSE(EngineBalanced(engine));
  cursor->Release();
  EXPECT_EQ(0, engine.LiveCursors());
}

}  // namespace
