// The effect log keeps its entries compact; every field of every kind must
// read back as it was logged, whenever it is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "memory_engine/effect_log.h"

namespace {

using namespace memory_engine;

// Every field of each kind, written out here independently of the log.
auto Fields(const MessageDelivered& m) {
  // The tuple refers to the fields, so comparing two tuples compares the records without copying
  // them. A field added to a kind must be added to its overload as well, or its loss in the log
  // would go unnoticed.
  return std::tie(m.sender, m.receiver, m.name, m.time, m.data1, m.data2, m.data3, m.starting, m.timerName, m.event,
                  m.container, m.queriedName, m.answers, m.reply);
}
// LinkCreated and LinkDestroyed both arrive here through their LinkEffect base. What tells the two
// apart is the variant index compared in Same.
auto Fields(const LinkEffect& l) { return std::tie(l.id, l.flavor, l.source, l.dest, l.data); }
auto Fields(const PropertyChanged& p) { return std::tie(p.object, p.property, p.value); }
auto Fields(const MetapropertyChanged& m) { return std::tie(m.object, m.metaproperty, m.attached); }
auto Fields(const DoorStateChanged& d) { return std::tie(d.door, d.state); }
auto Fields(const TimerScheduled& t) { return std::tie(t.handle, t.receiver, t.name, t.delay, t.repeating, t.data); }
auto Fields(const TimerCancelled& t) { return std::tie(t.handle, t.receiver, t.name); }
auto Fields(const SchemaSoundStarted& s) { return std::tie(s.object, s.schema, s.arg); }
auto Fields(const TaggedSoundStarted& s) { return std::tie(s.object, s.tags, s.source, s.args); }
auto Fields(const SoundsStopped& s) { return std::tie(s.object, s.schemaName, s.arg); }
auto Fields(const CameraCalled& c) { return std::tie(c.operation, c.object, c.flashInForce); }
auto Fields(const FlashShown& f) { return std::tie(f.object); }
auto Fields(const ParticlesSet& p) { return std::tie(p.group, p.on); }
auto Fields(const DebugPrinted& d) { return std::tie(d.line, d.parts); }

// The index comparison must come first: std::get throws when the other effect holds a different
// kind, and the && keeps it from running in that case.
bool Same(const Effect& a, const Effect& b) {
  return a.index() == b.index() &&
         std::visit(
             [&b](const auto& kind) { return Fields(kind) == Fields(std::get<std::decay_t<decltype(kind)>>(b)); }, a);
}

// Gives the three data values different types, an integer, a string and a vector, so that mixing
// up their slots or types would show.
MessageDelivered Delivery(std::vector<std::int32_t> answers, Value reply) {
  MessageDelivered m;
  m.sender = 3;
  m.receiver = -4;
  m.name = "TurnOn";
  m.time = 1234;
  m.data1 = std::int32_t{-7};
  m.data2 = std::string("some words");
  m.data3 = Vector3{1.5F, -2.25F, 1e30F};
  m.starting = 1;
  m.timerName = "Repeat";
  m.event = 2;
  m.container = 9;
  m.queriedName = "TrapRelayRepeat";
  m.answers = std::move(answers);
  m.reply = std::move(reply);
  return m;
}

// The order matters to the tests: entries 3 and 4 are looked up by position as the two LinkCreated
// effects. New kinds are best added after them.
const std::vector<Effect>& EveryKind() {
  // Several entries differ only in what is easily lost in a compact form: an empty string against
  // no link data, an empty Value against no property value, and negative numbers.
  static const std::vector<Effect> effects = {
      Delivery({0, 1, 1}, 0.125F),
      Delivery({}, {}),
      MessageDelivered{},
      LinkCreated{{11, "ControlDevice", 1, 2, std::string("2")}},
      LinkCreated{{12, "ScriptParams", 1, 2, std::string()}},
      LinkDestroyed{{13, "Contains", 2, 1, std::nullopt}},
      PropertyChanged{5, "DesignNote", Value(std::string("repeat=3"))},
      PropertyChanged{5, "Locked", std::nullopt},
      PropertyChanged{5, "Empty", Value()},
      MetapropertyChanged{5, -6, true},
      MetapropertyChanged{5, -6, false},
      DoorStateChanged{8, 3},
      TimerScheduled{21, 5, "Repeat", -500, true, Value(std::int32_t{4})},
      TimerScheduled{22, 5, "", 0, false, Value()},
      TimerCancelled{21, 5, "Repeat"},
      SchemaSoundStarted{5, -30, 0},
      TaggedSoundStarted{5, "Event Activate", 6, {1, -2, 3}},
      SoundsStopped{5, "ding", 7},
      CameraCalled{CameraOperation::ReturnToObject, 5, 77},
      FlashShown{77},
      ParticlesSet{-40, 1},
      DebugPrinted{"ab", {"a", "", "b", "", "", "", "", ""}},
  };
  return effects;
}

// A log whose clock the test sets.
class EffectLogTest : public ::testing::Test {
protected:
  // The clock must be declared before the log. Members are built in that order and the log keeps
  // looking at this variable, so a test moves time by assigning to it.
  std::int64_t clock = 0;
  EffectLog log{clock};
};

TEST_F(EffectLogTest, EveryKindReadsBackAsItWasLoggedOneByOneAllAtOnceAndByKind) {
  for (const Effect& effect : EveryKind()) {
    log.Add(effect);
  }
  ASSERT_EQ(EveryKind().size(), log.Size());
  ASSERT_EQ(EveryKind().size(), log.All().size());
  for (std::size_t i = 0; i < EveryKind().size(); ++i) {
    // At and All are separate ways to read an entry, so each one is compared with the original.
    EXPECT_TRUE(Same(EveryKind()[i], log.At(i))) << i;
    EXPECT_TRUE(Same(EveryKind()[i], log.All()[i])) << i;
  }
  const auto links = log.Of<LinkCreated>();
  ASSERT_EQ(2U, links.size());
  EXPECT_TRUE(Same(EveryKind()[3], links[0]));
  EXPECT_TRUE(Same(EveryKind()[4], links[1]));
}

TEST_F(EffectLogTest, FloatsKeepEveryBit) {
  // Same cannot check these two values, since -0.0 equals 0.0 and a NaN is unequal even to itself.
  // The sign bit and isnan are examined instead.
  log.Add(Delivery({}, -0.0F));
  log.Add(Delivery({}, std::nanf("")));
  EXPECT_TRUE(std::signbit(std::get<float>(log.Of<MessageDelivered>()[0].reply)));
  EXPECT_TRUE(std::isnan(std::get<float>(log.Of<MessageDelivered>()[1].reply)));
}

TEST_F(EffectLogTest, ADeliveryIsAnsweredAfterWhatItsHandlersLoggedWhetherOrNotItWasReadBefore) {
  clock = 40;
  std::size_t outer = 0;
  std::size_t inner = 0;
  {
    // Each Nesting adds one to the depth for as long as it is in scope. The outer delivery is
    // logged at depth 1, the inner one and the flash at depth 2.
    const EffectLog::Nesting nested(log);
    // Add returns the entry's index, which is the only handle by which the answers can be filled
    // in later.
    outer = log.Add(Delivery({}, {}));
    clock = 45;
    const EffectLog::Nesting deeper(log);
    inner = log.Add(Delivery({}, {}));
    log.Add(FlashShown{77});
  }
  ASSERT_EQ(3U, log.All().size());  // rebuilt before the answers come
  // The inner delivery is answered first, as nested calls return in that order. Both answers must
  // also reach the list that All has already built.
  log.Answer(inner, {1}, std::string("inner"));
  log.Answer(outer, {0, 1}, std::int32_t{9});
  log.Answer(2, {1}, Value());   // no delivery there: nothing changes
  log.Answer(99, {1}, Value());  // beyond the log: nothing changes
  const std::vector<Effect> expected = {Delivery({0, 1}, std::int32_t{9}), Delivery({1}, std::string("inner")),
                                        FlashShown{77}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(Same(expected[i], log.All()[i])) << i;
    EXPECT_TRUE(Same(expected[i], log.At(i))) << i;
  }
  struct Context {
    std::int64_t time;
    std::int32_t depth;
  };
  // Time and depth are those at the moment of logging: the first entry keeps 40 although the clock
  // moved to 45 before the others came.
  const Context contexts[] = {{40, 1}, {45, 2}, {45, 2}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(contexts[i].time, log.ContextAt(i).time) << i;
    EXPECT_EQ(contexts[i].depth, log.ContextAt(i).depth) << i;
  }
}

TEST_F(EffectLogTest, ClearingEmptiesTheLogAndAStoppedLogKeepsNothing) {
  log.Add(FlashShown{1});
  // Reading the list before Clear matters: the entries already rebuilt must go as well, not just
  // the compact ones.
  ASSERT_EQ(1U, log.All().size());
  log.Clear();
  EXPECT_EQ(0U, log.Size());
  EXPECT_TRUE(log.All().empty());
  log.Keep(false);
  EXPECT_EQ(EffectLog::kNotLogged, log.Add(FlashShown{2}));
  log.Keep(true);
  // The effect refused while the log was stopped used up no index, so the next one starts at 0.
  EXPECT_EQ(0U, log.Add(FlashShown{3}));
  ASSERT_EQ(1U, log.All().size());
  EXPECT_TRUE(Same(FlashShown{3}, log.All()[0]));
}

}  // namespace
