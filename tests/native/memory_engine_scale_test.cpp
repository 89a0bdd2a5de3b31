// The engine's indexes answer exactly what a walk over everything would, and
// its logs can be stopped for long runs.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "framework/engine_pointers.h"
#include "memory_engine_probe.h"

namespace {

using memory_engine::LinkInfo;

class ScaleTest : public ProbeEngineTest {};

std::vector<LinkId> IdsOf(const std::vector<LinkInfo>& links) {
  std::vector<LinkId> ids;
  ids.reserve(links.size());
  for (const LinkInfo& link : links) {
    ids.push_back(link.id);
  }
  return ids;
}

TEST_F(ScaleTest, LinkQueriesByAnEndAnswerWhatAScanOfEveryLinkAnswers) {
  const char* const flavors[] = {"ControlDevice", "ScriptParams", "Contains"};
  std::vector<LinkId> made;
  // Room for the 90 links of the loop and the one made after the removals.
  made.reserve(91);
  for (int i = 0; i < 90; ++i) {
    // The ends cycle through the objects 1 to 6 and repeat after six links, so many links share an
    // end. For example, i = 1 gives a ScriptParams link from 2 to 6.
    made.push_back(engine.CreateLink(flavors[i % 3], 1 + (i * 7) % 6, 1 + (i * 5) % 6));
  }
  // Removes the links at 0, 4, 8 and so on up to 88, which is 23 of them. The 67 that are left and
  // the one made next give the 68 expected below.
  for (std::size_t i = 0; i < made.size(); i += 4) {
    ASSERT_TRUE(engine.DestroyLink(made[i]));
  }
  made.push_back(engine.CreateLink("ControlDevice", 2, 3));
  const auto everything = engine.Links();
  ASSERT_EQ(68U, everything.size());
  // The empty flavor and the object 0 stand for any. Each combination is answered by a plain scan
  // and by the engine, and the lists must agree in order as well as in content.
  for (const std::string flavor : {"", "ControlDevice", "ScriptParams", "Contains"}) {
    for (ObjectId from = 0; from <= 6; ++from) {
      for (ObjectId to = 0; to <= 6; ++to) {
        std::vector<LinkId> expected;
        for (const LinkInfo& link : everything) {
          if ((flavor.empty() || link.flavor == flavor) && (from == 0 || link.source == from) &&
              (to == 0 || link.dest == to)) {
            expected.push_back(link.id);
          }
        }
        EXPECT_EQ(expected, IdsOf(engine.Links(flavor, from, to))) << flavor << " " << from << " -> " << to;
      }
    }
  }
}

TEST_F(ScaleTest, NamesAreFoundInAnyCaseAmongManyAndNoOtherNameIsFound) {
  // Enough names for the table to grow several times.
  std::vector<ObjectId> ids;
  ids.reserve(3000);
  for (int i = 0; i < 3000; ++i) {
    ids.push_back(engine.CreateObject("Crate-" + std::to_string(i)));
  }
  for (int i = 0; i < 3000; ++i) {
    // The lookup differs from the stored name in the case of its letters, so a match on exact text
    // would find none of them.
    EXPECT_EQ(ids[static_cast<std::size_t>(i)], engine.FindNamed("cRATE-" + std::to_string(i))) << i;
  }
  // Texts that part ways only after a NUL: the whole text decides.
  const std::string withNul("Crate-5\0b", 9);
  // The name has seven characters, a NUL and one more, 9 in all. Without the explicit length it
  // would end at the NUL and be the same as the name of ids[5].
  const ObjectId nulNamed = engine.CreateObject(withNul);
  struct Lookup {
    std::string name;
    ObjectId expected;
  };
  // The near misses must answer 0: another letter after the NUL, a bare prefix, a number one past
  // the last, a padded zero, a trailing space and an empty name.
  for (const Lookup& lookup : {Lookup{"CRATE-5", ids[5]}, Lookup{std::string("crate-5\0B", 9), nulNamed},
                               Lookup{std::string("Crate-5\0c", 9), 0}, Lookup{"Crate-", 0}, Lookup{"Crate-3000", 0},
                               Lookup{"Crate-05", 0}, Lookup{"Crate-5 ", 0}, Lookup{"", 0}}) {
    EXPECT_EQ(lookup.expected, engine.FindNamed(lookup.name)) << lookup.name;
  }
}

TEST_F(ScaleTest, TimersLeftAfterManyCancellationsArriveByDueTimeThenArmingOrder) {
  engine.Attach(5, "ProbeA");
  struct Left {
    std::int32_t delay;
    int order;
    std::string name;
  };
  std::vector<Left> left;
  cScrValue data = IntValue(0);
  for (int i = 0; i < 300; ++i) {
    const std::string name = "T" + std::to_string(i);
    // Delays run from 0 to 9 and do not rise with the arming order. The timers kept are T0, T7,
    // T14 and so on, with delays 0, 1, 2, and T70 has delay 0 again.
    const std::int32_t delay = (i * 13) % 10;
    const std::int32_t handle = g_pHost->ScheduleMessage(5, name.c_str(), delay, 0, &data);
    if (i % 7 == 0) {
      left.push_back(Left{delay, i, name});
    } else {
      g_pHost->CancelTimer(handle);
    }
  }
  ASSERT_EQ(left.size(), engine.PendingTimers().size());
  // The order of arming has to be a key of its own, as std::sort may swap equal elements. T0, T70
  // and T140 thus come before T7, which was armed second but is due later.
  std::sort(left.begin(), left.end(),
            [](const Left& a, const Left& b) { return std::tie(a.delay, a.order) < std::tie(b.delay, b.order); });
  // The longest delay is 9, so a single step of 10 makes all the timers left due, and their order
  // within the step is what is tested.
  engine.Advance(10);
  std::vector<std::string> expected;
  expected.reserve(left.size());
  for (const Left& timer : left) {
    expected.push_back(timer.name);
  }
  std::vector<std::string> fired;
  for (const ProbeSeen& seen : ProbeScript::Seen()) {
    fired.push_back(seen.timerName);
  }
  EXPECT_EQ(expected, fired);
  EXPECT_TRUE(engine.PendingTimers().empty());
}

TEST_F(ScaleTest, PendingTimersAreListedInHandleOrder) {
  cScrValue data = IntValue(0);
  std::vector<std::int32_t> handles;
  // The delays are out of order and one occurs twice, so a list sorted by due time would differ
  // from the order in which the handles were given out.
  for (const std::int32_t delay : {30, 10, 20, 10}) {
    handles.push_back(g_pHost->ScheduleMessage(5, "T", delay, 0, &data));
  }
  std::vector<std::int32_t> listed;
  for (const auto& timer : engine.PendingTimers()) {
    listed.push_back(timer.handle);
  }
  EXPECT_EQ(handles, listed);
}

TEST_F(ScaleTest, StoppedLogsGainNothingKeepWhatTheyHeldAndResume) {
  engine.Attach(5, "ProbeA");
  // Each message makes the probe call a service, so each adds calls.
  ProbeScript::OnMessage() = [](ProbeScript& /*probe*/, sScrMsg& /*message*/, cScrValue* /*reply*/) {
    const ComPtr<IUnknown> lock(g_pHost->QueryService(ServiceTraits<ILockSrv>::iid));
    return 1;
  };
  engine.Send(5, "First");
  // The number of calls one message causes is measured here and not written down, so the later
  // checks compare with it.
  const std::size_t calls = engine.Calls().size();
  ASSERT_GT(calls, 0U);
  engine.KeepCalls(false);
  engine.KeepEffects(false);
  // The message is still delivered while the logs are stopped: the probe's own list reaches three
  // at the end.
  engine.Send(5, "Second");
  engine.CreateLink("ControlDevice", 5, 6);
  EXPECT_EQ(calls, engine.Calls().size());
  EXPECT_EQ(1U, engine.Messages().size());
  // The one effect is the first message; neither the second nor the new link was added.
  EXPECT_EQ(1U, engine.Effects().size());
  engine.KeepCalls(true);
  engine.KeepEffects(true);
  engine.Send(5, "Third");
  // The third message adds as many calls as the first, and the second has left no trace.
  EXPECT_EQ(2 * calls, engine.Calls().size());
  std::vector<std::string> names;
  for (const auto& message : engine.Messages()) {
    names.push_back(message.name);
  }
  EXPECT_EQ((std::vector<std::string>{"First", "Third"}), names);
  EXPECT_EQ(3U, ProbeScript::Seen().size());
}

TEST_F(ScaleTest, AnInstanceAttachedDuringADeliveryGetsTheNextMessage) {
  engine.Attach(5, "ProbeA");
  ProbeScript::OnMessage() = [this](ProbeScript& /*probe*/, sScrMsg& /*message*/, cScrValue* /*reply*/) {
    // Runs inside the delivery of "First", whose receivers are already settled, so that message
    // gets one answer. "Second" reaches both probes, and attaching "ProbeB" again then finds the
    // instance that is there, so the object ends with two scripts.
    engine.Attach(5, "ProbeB");
    return 1;
  };
  EXPECT_EQ(1U, engine.Send(memory_engine::Message("First", 5)).answers.size());
  EXPECT_EQ(2U, engine.Send(memory_engine::Message("Second", 5)).answers.size());
  EXPECT_EQ((std::vector<std::string>{"ProbeA", "ProbeB"}), engine.ScriptsOn(5));
}

}  // namespace
