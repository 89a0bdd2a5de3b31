/*
 * Notes each message a probe script handles, then lets the running test choose the answer. OnAny,
 * registered under the empty name, writes to the log and calls the hook. Log, hook and count of
 * destroyed probes are static and shared by all probes, so the fixture resets them before each
 * test.
 */
#include "memory_engine_probe.h"

#include "engine/ascii_case.h"

std::vector<ProbeSeen>& ProbeScript::Seen() {
  static std::vector<ProbeSeen> seen;
  return seen;
}

ProbeScript::Hook& ProbeScript::OnMessage() {
  static Hook hook;
  return hook;
}

int& ProbeScript::Destroyed() {
  static int destroyed = 0;
  return destroyed;
}

void ProbeScript::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("", &ProbeScript::OnAny);
}

std::int32_t ProbeScript::OnAny(sScrMsg* message, cScrValue* reply, std::uint32_t /*hostArg*/) {
  // Timer messages alone are read as the timer record, and their name is matched in any letter
  // case.
  const bool timer = EqualNoCase(message->messageName, "Timer");
  // Noted before the hook runs, so a message sent from inside the hook comes later in the log.
  Seen().push_back(ProbeSeen{GetScriptName(), ObjectId(), message->messageName,
                             timer ? static_cast<sScrTimerMsg*>(message)->timerName : "",
                             memory_engine::FromScrValue(message->data1), message->time});
  return OnMessage() ? OnMessage()(*this, *message, reply) : 1;
}

void ProbeEngineTest::SetUp() {
  ProbeScript::Seen().clear();
  ProbeScript::OnMessage() = nullptr;
  ProbeScript::Destroyed() = 0;
  engine.RegisterClass("ProbeA", &ScriptFactoryFor<ProbeScript>);
  engine.RegisterClass("ProbeB", &ScriptFactoryFor<ProbeScript>);
}

void ProbeEngineTest::TearDown() {
  // Scripts go first; then the hook is dropped, as it may refer to locals of the finished test.
  EngineTest::TearDown();
  ProbeScript::OnMessage() = nullptr;
}
