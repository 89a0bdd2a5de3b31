// A tiny script for the engine's own tests: it notes every message it
// handles, and a test may give it something to do while it handles one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "framework/script.h"

struct ProbeSeen {
  std::string script;
  std::int32_t object;
  std::string name;
  std::string timerName;  // "Timer" only
  memory_engine::Value data1;
  std::int32_t time;
};

class ProbeScript : public cScript {
public:
  using cScript::cScript;
  ~ProbeScript() override { ++Destroyed(); }
  void RegisterHandlers() override;

  // What the probes handled, in order; cleared by the fixture.
  static std::vector<ProbeSeen>& Seen();
  // Runs inside every handled message; answers what the probe answers
  // (1 when no hook is set).
  using Hook = std::function<std::int32_t(ProbeScript& probe, sScrMsg& message, cScrValue* reply)>;
  static Hook& OnMessage();
  static int& Destroyed();

private:
  std::int32_t OnAny(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
};

// An engine test with two probe classes, "ProbeA" and "ProbeB", registered.
class ProbeEngineTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;
};
