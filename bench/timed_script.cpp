/*
 * Wraps a module script in a forwarding object that brackets each HandleMessage with Enter and
 * Leave on one shared clock. The clock keeps a stack of running handlers, so a delivery started
 * inside a handler marks the outer frame and its time is kept out of that frame's share. Enter and
 * Leave must therefore pair up in nesting order.
 */
#include "bench/timed_script.h"

#include <cstring>

#include "module/class_table.h"

namespace bench {

namespace {

// Forwards to the module's instance, which it owns.
class TimedScript final : public IScript {
public:
  explicit TimedScript(IScript* script) : script(script) {}
  TimedScript(const TimedScript&) = delete;
  TimedScript& operator=(const TimedScript&) = delete;

  HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) override {
    // Both identities lead to the wrapper, so a caller asking for IScript again keeps the timing.
    if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IScript)) {
      *out = static_cast<IScript*>(this);
      AddRef();
      return S_OK;
    }
    return script->QueryInterface(iid, out);
  }
  ULONG COM_CALL AddRef() override { return ++refs; }
  ULONG COM_CALL Release() override {
    // Copied first, since refs is gone once the object has deleted itself.
    const ULONG left = --refs;
    if (left == 0) {
      delete this;
    }
    return left;
  }
  const char* COM_CALL GetScriptName() override { return script->GetScriptName(); }
  std::int32_t COM_CALL HandleMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg) override {
    Handlers().Enter();
    const std::int32_t answer = script->HandleMessage(message, reply, hostArg);
    Handlers().Leave();
    return answer;
  }

private:
  ~TimedScript() { script->Release(); }

  IScript* script;
  ULONG refs = 1;
};

}  // namespace

void HandlerClock::Enter() {
  const Clock::time_point now = Clock::now();
  // Only the first nested start is kept; later ones leave the frame as it is.
  if (!frames.empty() && !frames.back().nested) {
    frames.back().firstNestedStart = now;
    frames.back().nested = true;
  }
  frames.push_back(Frame{now, now, now, false});
  ++calls;
}

void HandlerClock::Leave() {
  const Clock::time_point now = Clock::now();
  const Frame frame = frames.back();
  frames.pop_back();
  // With a start at 0, nested deliveries at 10 to 30 and 35 to 50, and an end at 60, this adds 10
  // + 10 = 20; the 5 between the two deliveries is not counted.
  spent += frame.nested ? (frame.firstNestedStart - frame.start) + (now - frame.lastNestedEnd) : now - frame.start;
  if (!frames.empty()) {
    frames.back().lastNestedEnd = now;
  }
}

HandlerClock& Handlers() {
  static HandlerClock clock;
  return clock;
}

IScript* TimedInstance(const char* scriptName, std::int32_t objectId) {
  for (std::uint32_t i = 0; i < g_ClassCount; ++i) {
    if (std::strcmp(g_ClassTable[i].className, scriptName) == 0) {
      IScript* script = g_ClassTable[i].factory(scriptName, objectId);
      return script != nullptr ? new TimedScript(script) : nullptr;
    }
  }
  return nullptr;
}

}  // namespace bench
