// Relays through the engine's synchronous delivery. A loop, an object that
// relays to itself or a cycle through several, ends once the cascade has
// brought its instances back, while their own deliveries were still under
// way, as often as the module admits, with one debug line naming the object
// where it began and the script and object refused. Wiring without a loop
// arrives whole, however deep or wide and however often its paths meet again,
// as long as the thread's stack has room; where it has not, the relay is
// refused with a line of its own before the stack runs out. A cascade left
// behind by an unwind ends by itself.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/mman.h>

#include <array>
#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "framework/nested_delivery.h"
#include "framework/stack_room.h"
#include "tests/native/engine_fixture.h"
#include "tests/native/scripts_test_support.h"

namespace {

using namespace scripts_test;

std::string LoopLine(ObjectId origin) {
  return "Relay loop begun by #" + std::to_string(origin) + " stopped, not delivered: ";
}

// The parts of a refusal's line; object 0 for any object, whose part is left empty.
std::array<std::string, 8> Report(const std::string& script, ObjectId object, const std::string& text) {
  return {script, object == 0 ? "" : " #" + std::to_string(object) + ": ", text, "TurnOn", "", "", "", ""};
}

struct LoopCase {
  const char* name;
  void (*build)(Engine& engine, ObjectId a, ObjectId b);
  std::size_t instances;  // in the loop, each starting its first delivery unhindered
  const char* reporter;   // the script on a, whose turn it is when the revisits run out
};

std::ostream& operator<<(std::ostream& out, const LoopCase& c) { return out << c.name; }

const LoopCase kLoops[] = {
    {"TrapRandomness to itself",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TrapRandomness");
       engine.CreateLink("ControlDevice", a, a);
     },
     1, "TrapRandomness"},
    {"TolvaneValidator to itself",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TolvaneValidator");
       engine.CreateLink("ScriptParams", a, a, "0");
     },
     1, "TolvaneValidator"},
    {"TolvaneValidator and TrapRandomness in a cycle",
     [](Engine& engine, ObjectId a, ObjectId b) {
       engine.Attach(a, "TolvaneValidator");
       engine.CreateLink("ScriptParams", a, b, "0");
       engine.Attach(b, "TrapRandomness");
       engine.CreateLink("ControlDevice", b, a);
     },
     2, "TolvaneValidator"},
    {"TrapRelayRepeat to itself, along links",
     [](Engine& engine, ObjectId a, ObjectId /*b*/) {
       engine.Attach(a, "TrapRelayRepeat");
       engine.SetDesignNote(a, "repeat=1");
       engine.CreateLink("ControlDevice", a, a);
     },
     1, "TrapRelayRepeat"},
    {"TrapRelayRepeat and TrapRandomness in a cycle, both kinds counted",
     [](Engine& engine, ObjectId a, ObjectId b) {
       engine.Attach(a, "TrapRelayRepeat");
       engine.SetDesignNote(a, "repeat=1");
       engine.CreateLink("ControlDevice", a, b);
       engine.Attach(b, "TrapRandomness");
       engine.CreateLink("ControlDevice", b, a);
     },
     2, "TrapRelayRepeat"},
};

std::size_t DeliveriesStarted(const Engine& engine) {
  return engine.CallCount("IScriptHost::DeliverMessage") + engine.CallCount("ILinkSrv::SendAlongLinks");
}

// Leaves an admitted delivery without its destructor, `frames` calls below
// the caller, as a handler of a message of `time` would whose engine then
// unwound through the module's frames.
[[gnu::noinline]] void AbandonDeliveryBelow(int frames, std::int64_t time, sCascadeVisit& visit) {
  // A frame of its own size at each level: written and read back, so that
  // it is neither left out nor warned of as unused.
  volatile char room[512];
  room[0] = 0;
  static_cast<void>(room[0]);
  if (frames > 0) {
    AbandonDeliveryBelow(frames - 1, time, visit);
    return;
  }
  alignas(cNestedDelivery) static unsigned char storage[sizeof(cNestedDelivery)];
  const auto* delivery = new (storage) cNestedDelivery(visit, 99, static_cast<std::int32_t>(time));
  ASSERT_EQ(cNestedDelivery::eRefusal::None, delivery->Refusal());
}

class RelayLoopTest : public EngineTest, public ::testing::WithParamInterface<LoopCase> {
protected:
  // Sends "TurnOn" to a and checks that the loop ended after the first
  // delivery of each instance and the revisits the module admits, with the
  // one line from the script on a, whose turn it then is.
  void LoopEndsOnceWithOneLine() {
    engine.ClearCalls();
    engine.ClearEffects();

    EXPECT_EQ(0, engine.Send(a, "TurnOn"));

    const std::size_t admitted = GetParam().instances + static_cast<std::size_t>(kMaxCascadeRevisits);
    EXPECT_EQ(admitted, DeliveriesStarted(engine));
    EXPECT_EQ(admitted + 1, engine.Messages("TurnOn").size());
    const auto lines = engine.DebugLines();
    ASSERT_EQ(1U, lines.size());
    EXPECT_EQ(Report(GetParam().reporter, a, LoopLine(a)), lines[0].parts);
    EXPECT_TRUE(EngineBalanced(engine));
  }

  const ObjectId a = engine.CreateObject("a");
  const ObjectId b = engine.CreateObject("b");
};

// Each "TurnOn" begins a cascade of its own: a second loops as far as the first.
TEST_P(RelayLoopTest, EndsAfterItsRevisitsWithOneDebugLine) {
  GetParam().build(engine, a, b);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    LoopEndsOnceWithOneLine();
  }
}

// Runs `body` `bytes` of stack below the caller, as an engine path deeper
// than the one before would.
[[gnu::noinline]] void DeeperBy(std::size_t bytes, const std::function<void()>& body) {
  auto* room = static_cast<volatile char*>(__builtin_alloca(bytes));
  room[0] = room[bytes - 1] = 0;
  body();
  static_cast<void>(room[0]);
}

// A delivery that never ended leaves its cascade's counts raised; the next
// delivery from further up the stack begins a fresh cascade all the same.
TEST_P(RelayLoopTest, AnAbandonedDeliveryHoldsNothingBack) {
  GetParam().build(engine, a, b);
  sCascadeVisit visit;
  AbandonDeliveryBelow(2000, engine.Now(), visit);
  LoopEndsOnceWithOneLine();
}

// Here the delivery left behind lay higher up the stack than the engine's
// later ones, which would all be taken into its cascade: the engine's next
// time ends it, and each later "TurnOn" loops as far as ever, with its own
// line naming where it began.
TEST_P(RelayLoopTest, AnAbandonedCascadeEndsAtTheEnginesNextTime) {
  GetParam().build(engine, a, b);
  sCascadeVisit visit;
  AbandonDeliveryBelow(0, engine.Now(), visit);
  engine.Advance(1);
  DeeperBy(std::size_t{8} * 1024, [&] {
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(round);
      LoopEndsOnceWithOneLine();
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Loops, RelayLoopTest, ::testing::ValuesIn(kLoops));

// Here an object relays to itself along two links: each turn doubles the
// deliveries, and the loop still ends after the revisits a cascade admits,
// with one debug line. A second "TurnOn" goes as far as the first.
TEST_F(EngineTest, RelayLoopThatFansOutEndsAfterTheRevisitsOfItsCascade) {
  const ObjectId repeater = engine.CreateObject("repeater");
  engine.Attach(repeater, "TrapRelayRepeat");
  engine.SetDesignNote(repeater, "repeat=1");
  engine.CreateLink("ControlDevice", repeater, repeater);
  engine.CreateLink("ControlDevice", repeater, repeater);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    engine.ClearCalls();
    engine.ClearEffects();

    engine.Send(repeater, "TurnOn");

    EXPECT_EQ(static_cast<std::size_t>(kMaxCascadeRevisits) + 1, engine.CallCount("ILinkSrv::SendAlongLinks"));
    const auto lines = engine.DebugLines();
    ASSERT_EQ(1U, lines.size());
    EXPECT_EQ(Report("TrapRelayRepeat", repeater, LoopLine(repeater)), lines[0].parts);
  }
}

// Each "TurnOn" the loop brings back finds no series running yet, as the
// first has not scheduled its timer: they make one series between them, every
// one leaving its relays still to come to it, and no timer that nothing would
// cancel relays on for ever.
TEST_F(EngineTest, TrapRelayRepeatInALoopRunsOneSeries) {
  const ObjectId repeater = engine.CreateObject("repeater");
  engine.Attach(repeater, "TrapRelayRepeat");
  engine.SetDesignNote(repeater, "repeat=2;interval=100");
  engine.CreateLink("ControlDevice", repeater, repeater);

  engine.Send(repeater, "TurnOn");

  const auto timers = engine.PendingTimers();
  ASSERT_EQ(1U, timers.size());
  EXPECT_EQ(Int(timers[0].handle), engine.Datum(repeater, "cScr_RepeatingRelay", "m_hTimerHandle"));
  // One relay still to come from each of the admitted relays and the refused one.
  EXPECT_EQ(Int(kMaxCascadeRevisits + 2), engine.Datum(repeater, "cScr_RepeatingRelay", "m_iRepeatCount"));
}

// A TrapRelayRepeat post named `name` ("repeat=1").
ObjectId Post(Engine& engine, const std::string& name) {
  const ObjectId post = engine.CreateObject(name);
  engine.Attach(post, "TrapRelayRepeat");
  engine.SetDesignNote(post, "repeat=1");
  return post;
}

// Posts named `name` and their number that each relay to the next, the last
// lighting a beacon; the first post.
ObjectId BuildChain(Engine& engine, const std::string& name, int posts, ObjectId beacon) {
  ObjectId next = beacon;
  for (int i = posts; i >= 1; --i) {
    const ObjectId post = Post(engine, name + std::to_string(i));
    engine.CreateLink("ControlDevice", post, next);
    next = post;
  }
  return next;
}

class RelayChainTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(RelayChainTest, ALoopFreeChainArrivesWhole) {
  const ObjectId beacon = engine.CreateObject("beacon");
  const ObjectId first = BuildChain(engine, "post", GetParam(), beacon);

  engine.Send(first, "TurnOn");

  EXPECT_EQ(1U, engine.Messages("TurnOn", beacon).size());
  EXPECT_EQ(static_cast<std::size_t>(GetParam()), engine.CallCount("ILinkSrv::SendAlongLinks"));
  EXPECT_TRUE(engine.DebugLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Chains, RelayChainTest, ::testing::Values(70, 300));

// One relay switching 1100 relays, each with its light: no instance comes
// back, so nothing counts against the cascade.
TEST_F(EngineTest, AWideTreeOfRelaysLightsEveryLeaf) {
  constexpr int kBranches = 1100;
  const ObjectId root = engine.CreateObject("root");
  engine.Attach(root, "TrapRelayRepeat");
  engine.SetDesignNote(root, "repeat=1");
  std::vector<ObjectId> lights;
  for (int i = 0; i < kBranches; ++i) {
    const ObjectId relay = engine.CreateObject("relay" + std::to_string(i));
    lights.push_back(engine.CreateObject("light" + std::to_string(i)));
    engine.Attach(relay, "TrapRelayRepeat");
    engine.SetDesignNote(relay, "repeat=1");
    engine.CreateLink("ControlDevice", root, relay);
    engine.CreateLink("ControlDevice", relay, lights.back());
  }

  engine.Send(root, "TurnOn");

  for (const ObjectId light : lights) {
    ASSERT_EQ(1U, engine.Messages("TurnOn", light).size()) << "light #" << light;
  }
  EXPECT_TRUE(engine.DebugLines().empty());
}

// A ladder of diamonds in series: each post switches two, which both switch
// the next, so the last post, which lights the lamp, is reached 2^diamonds
// times. Every link points forward. The first post.
ObjectId BuildDiamondLadder(Engine& engine, int diamonds, ObjectId lamp) {
  const ObjectId first = Post(engine, "join0");
  ObjectId join = first;
  for (int i = 1; i <= diamonds; ++i) {
    const ObjectId left = Post(engine, "left" + std::to_string(i));
    const ObjectId right = Post(engine, "right" + std::to_string(i));
    const ObjectId next = Post(engine, "join" + std::to_string(i));
    for (const ObjectId arm : {left, right}) {
      engine.CreateLink("ControlDevice", join, arm);
      engine.CreateLink("ControlDevice", arm, next);
    }
    join = next;
  }
  engine.CreateLink("ControlDevice", join, lamp);
  return first;
}

// The relays a ladder's "TurnOn" makes: one by the first post, and 2^i by
// the arms and 2^i by the join of the i-th diamond.
std::size_t LadderRelays(int diamonds) { return (std::size_t{1} << (diamonds + 2)) - 3; }

class DiamondLadderTest : public EngineTest, public ::testing::WithParamInterface<int> {};

// Paths that part and meet again bring posts back after their deliveries
// have ended: no loop, so nothing is cut.
TEST_P(DiamondLadderTest, ArrivesWholeWithNoLine) {
  const ObjectId lamp = engine.CreateObject("lamp");
  const ObjectId first = BuildDiamondLadder(engine, GetParam(), lamp);

  engine.Send(first, "TurnOn");

  EXPECT_EQ(std::size_t{1} << GetParam(), engine.Messages("TurnOn", lamp).size());
  EXPECT_EQ(LadderRelays(GetParam()), engine.CallCount("ILinkSrv::SendAlongLinks"));
  EXPECT_TRUE(engine.DebugLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Ladders, DiamondLadderTest, ::testing::Values(9, 12));

// Fan-in that doubles for fifteen stages would make 131069 deliveries: the
// cascade stops at its bound, with one line that says so, and a second
// "TurnOn" goes as far.
TEST_F(EngineTest, FanInPastTheBoundOfACascadeEndsWithOneLine) {
  constexpr int kDiamonds = 15;
  ASSERT_GT(LadderRelays(kDiamonds), static_cast<std::size_t>(kMaxCascadeDeliveries));
  const ObjectId lamp = engine.CreateObject("lamp");
  const ObjectId first = BuildDiamondLadder(engine, kDiamonds, lamp);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    engine.ClearCalls();
    engine.ClearEffects();

    engine.Send(first, "TurnOn");

    EXPECT_EQ(static_cast<std::size_t>(kMaxCascadeDeliveries), engine.CallCount("ILinkSrv::SendAlongLinks"));
    const auto lines = engine.DebugLines();
    ASSERT_EQ(1U, lines.size());
    // Which post is refused depends on the order of the links' ends.
    auto parts = lines[0].parts;
    parts[1] = "";
    EXPECT_EQ(Report("TrapRelayRepeat", 0,
                     "Relays begun by #" + std::to_string(first) + " made more than " +
                         std::to_string(kMaxCascadeDeliveries) + " deliveries in one cascade, not delivered: "),
              parts);
  }
}

// Runs `body` on a thread of its own whose stack is exactly `stackBytes`.
// The stack is the lower half of a mapping twice its size: the thread is
// known by where its stack ends, and stacks of two sizes never end alike
// (the system maps each new region at the top of the same free space, and
// reuses the stacks of ended threads when they are large enough).
void OnThreadWithStack(std::size_t stackBytes, std::function<void()> body) {
  void* const region = mmap(nullptr, 2 * stackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(MAP_FAILED, region);
  pthread_attr_t attributes;
  ASSERT_EQ(0, pthread_attr_init(&attributes));
  ASSERT_EQ(0, pthread_attr_setstack(&attributes, region, stackBytes));
  pthread_t thread;
  ASSERT_EQ(0, pthread_create(
                   &thread, &attributes,
                   [](void* run) -> void* {
                     (*static_cast<std::function<void()>*>(run))();
                     return nullptr;
                   },
                   &body));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
  munmap(region, 2 * stackBytes);
}

// A chain deeper than a small stack holds: the guard refuses a relay while
// the margin is still left, with one line, and the thread ends normally. A
// short chain on the same stack arrives.
TEST_F(EngineTest, ADeepChainOnASmallStackIsRefusedBeforeTheStackRunsOut) {
  constexpr int kPosts = 3000;
  const ObjectId beacon = engine.CreateObject("beacon");
  const ObjectId first = BuildChain(engine, "post", kPosts, beacon);
  const ObjectId shortBeacon = engine.CreateObject("short beacon");
  const ObjectId shortFirst = BuildChain(engine, "short post", 10, shortBeacon);

  OnThreadWithStack(kStackMargin + std::size_t{512} * 1024, [&] {
    engine.Send(first, "TurnOn");
    engine.Send(shortFirst, "TurnOn");
  });

  EXPECT_TRUE(engine.Messages("TurnOn", beacon).empty());
  EXPECT_EQ(1U, engine.Messages("TurnOn", shortBeacon).size());
  const std::size_t relayed = engine.CallCount("ILinkSrv::SendAlongLinks") - 10;
  EXPECT_GT(relayed, 10U);
  EXPECT_LT(relayed, static_cast<std::size_t>(kPosts));
  const auto lines = engine.DebugLines();
  ASSERT_EQ(1U, lines.size());
  const ObjectId refused = engine.Messages("TurnOn").at(relayed).receiver;
  EXPECT_EQ(
      Report("TrapRelayRepeat", refused,
             "Relays begun by #" + std::to_string(first) + " nested too deeply for the stack left, not delivered: "),
      lines[0].parts);
}

// A relay with one target, set up on `relay`.
struct OneTargetCase {
  const char* script;
  void (*wire)(Engine& engine, ObjectId relay, ObjectId target);
};

std::ostream& operator<<(std::ostream& out, const OneTargetCase& c) { return out << c.script; }

const OneTargetCase kOneTarget[] = {
    {"TrapRandomness",
     [](Engine& engine, ObjectId relay, ObjectId target) { engine.CreateLink("ControlDevice", relay, target); }},
    {"TrapRelayRepeat",
     [](Engine& engine, ObjectId relay, ObjectId target) {
       engine.SetDesignNote(relay, "repeat=1");
       engine.CreateLink("ControlDevice", relay, target);
     }},
    {"TolvaneValidator",
     [](Engine& engine, ObjectId relay, ObjectId target) { engine.CreateLink("ScriptParams", relay, target, "0"); }},
};

class SmallStackTest : public EngineTest, public ::testing::WithParamInterface<OneTargetCase> {};

// A cascade's first delivery is nested in no relay: on a thread whose whole
// stack is no larger than the margin, with the engine so deep in it that a
// nested relay would be refused, a relay still passes its message on.
TEST_P(SmallStackTest, AFirstRelayIsNeverRefusedForStack) {
  const ObjectId relay = engine.CreateObject("relay");
  const ObjectId lamp = engine.CreateObject("lamp");
  engine.Attach(relay, GetParam().script);
  GetParam().wire(engine, relay, lamp);

  OnThreadWithStack(kStackMargin, [&] {
    DeeperBy(kStackMargin - StackMargin(kStackMargin) - std::size_t{8} * 1024, [&] { engine.Send(relay, "TurnOn"); });
  });

  EXPECT_EQ(1U, engine.Messages("TurnOn", lamp).size());
  EXPECT_TRUE(engine.DebugLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Relays, SmallStackTest, ::testing::ValuesIn(kOneTarget));

// On a 512 KB stack the margin is a quarter of it: with the engine itself
// 300 KB deep, a short chain still has room and arrives.
TEST_F(EngineTest, AShortChainArrivesWithTheEngineDeepInAHalfMegabyteStack) {
  constexpr std::size_t kStack = std::size_t{512} * 1024;
  static_assert(StackMargin(kStack) == kStack / 4, "a quarter of a small stack");
  const ObjectId beacon = engine.CreateObject("beacon");
  const ObjectId first = BuildChain(engine, "post", 10, beacon);

  OnThreadWithStack(kStack, [&] { DeeperBy(std::size_t{300} * 1024, [&] { engine.Send(first, "TurnOn"); }); });

  EXPECT_EQ(1U, engine.Messages("TurnOn", beacon).size());
  EXPECT_TRUE(engine.DebugLines().empty());
}

}  // namespace
