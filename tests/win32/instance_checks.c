/*
 * Checks one script instance through its interface and its memory, and then how failures while
 * handling a message are reported. Each of the two suites resets the engine, creates a subject,
 * drives it with messages and releases it. The reference count carries over between the helpers:
 * check_queries gives back what it took, so check_pointer_query can expect 1 again.
 */
#include "check.h"
#include "engine.h"
#include "iids.h"
#include "scenes.h"
#include "script_host.h"
#include "services.h"
#include "suites.h"

// Reads the instance's memory directly, which works only while ScriptFields matches the layout of
// the module's objects.
static const ScriptFields* fields(const Subject* subject) { return (const ScriptFields*)subject->script; }

typedef struct QueryCase {
  const char* what;
  const InterfaceId* iid;
  int32_t result;
  int answersInstance;
  // This is the running count and not the change made by one query, so the order of the cases
  // matters.
  int32_t refsAfter;
} QueryCase;

static void check_queries(const Subject* subject) {
  static const QueryCase kCases[] = {
      {"IScript", &IID_Script, RESULT_OK, 1, 2},
      {"IUnknown", &IID_Unknown, RESULT_OK, 1, 3},
      {"IScriptModule", &IID_ScriptModule, RESULT_NO_INTERFACE, 0, 3},
  };
  // From the initial 1, IScript raises the count to 2 and IUnknown to 3, while the refused
  // IScriptModule leaves it at 3. The two releases at the end return it to 1, the reference the
  // subject itself still holds.
  IScript* script = subject->script;
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    const QueryCase* c = &kCases[i];
    // The variable's own address is neither null nor the instance, so a query that forgets to
    // write its out pointer fails the check in either case.
    void* out = &out;
    check_int(c->result, script->vtbl->QueryInterface(script, c->iid, &out), "instance QueryInterface(%s): result",
              c->what);
    check_ptr(c->answersInstance ? (void*)script : NULL, out, "instance QueryInterface(%s): out pointer", c->what);
    check_int(c->refsAfter, fields(subject)->refCount, "instance QueryInterface(%s): count", c->what);
  }
  check_int(2, (int32_t)script->vtbl->Release(script), "instance Release from 3");
  check_int(1, (int32_t)script->vtbl->Release(script), "instance Release from 2");
}

// "Sim" answers 0 whatever the handlers said, and its starting word is kept.
static void check_sim(const Subject* subject) {
  static const struct {
    const char* name;
    int32_t starting;
  } kCases[] = {{"Sim", 1}, {"sim", 0}, {"SIM", 7}};
  // The three spellings show that the case of the message name does not matter, and 7 shows that
  // the word is kept as it is and not reduced to 1.
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    const Step step = {.message = kCases[i].name, .words = {kCases[i].starting}, .answer = 0};
    run_steps(subject, &step, 1);
    check_int(kCases[i].starting, fields(subject)->simRunning, "%s with starting %ld: simRunning", kCases[i].name,
              (long)kCases[i].starting);
  }
}

static void check_pointer_query(const Subject* subject) {
  static const struct {
    const char* queried;
    int32_t answer;
    int answersInstance;
  } kCases[] = {{"traprandomtimer", 0, 1}, {"TrapRandomTimer", 0, 1}, {"TrapRandomness", 1, 0}};
  for (size_t i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
    // The slot starts with its own address as a marker. A query for another script's name must
    // answer 1 and leave that marker in place.
    void* slot = &slot;
    HostMessage message;
    message_init(&message, 0, subject->object, "ScriptPtrQuery", int_value(0));
    message.query.queriedName = kCases[i].queried;
    message.query.resultSlot = &slot;
    const char* const none[] = {NULL};
    deliver(subject, &message, kCases[i].answer, none);
    check_ptr(kCases[i].answersInstance ? (void*)subject->script : (void*)&slot, slot,
              "ScriptPtrQuery for %s: result slot", kCases[i].queried);
    // Unlike QueryInterface, this query hands out the instance without counting, so there is
    // nothing to release afterwards.
    check_int(1, fields(subject)->refCount, "ScriptPtrQuery for %s: no reference added", kCases[i].queried);
  }
}

void check_script_instance(void) {
  engine_reset();
  Subject subject = subject_create("TrapRandomTimer", 42);
  check_int(1, fields(&subject)->refCount, "factory: the instance holds the caller's one reference");
  check_int(42, fields(&subject)->objectId, "factory: objectId");
  check_int(0, fields(&subject)->simRunning, "factory: simRunning");
  const char* name = subject.script->vtbl->GetScriptName(subject.script);
  check_str("TrapRandomTimer", name, "GetScriptName");
  // This compares addresses, not contents: the text is equal to the class row's, but must lie
  // elsewhere.
  check_true(name != class_row("TrapRandomTimer")->className, "GetScriptName answers the instance's own copy");

  check_queries(&subject);

  // An unknown message answers 1. The first "BeginScript" writes both data, and the second is
  // expected to write nothing, so these steps depend on their order.
  static const Step kDispatch[] = {
      {.message = "Frobnicate", .answer = 1},
      {.message = "beginscript",
       .answer = 0,
       .effects = {"WriteDatum 42 cScr_RandomTimer m_iDeferred int 0",
                   "WriteDatum 42 cScr_RandomTimer m_hTimerHandle int 0"}},
      {.message = "BeginScript", .answer = 0},
  };
  run_steps(&subject, kDispatch, sizeof kDispatch / sizeof kDispatch[0]);
  check_sim(&subject);
  check_pointer_query(&subject);
  subject_release(&subject);
}

void check_failure_reports(void) {
  engine_reset();
  Subject subject = subject_create("TrapRandomness", 7);

  // No "ControlDevice" link: the draw between 0 and -1 cannot index the empty list.
  static const Step kNoTarget = {
      .draw = {1, 0},
      .message = "TurnOn",
      .answer = 1,
      .effects = {"DrawRandomInt 0 -1", "Print TrapRandomness| #7: |Exception caught: \n|vector||||"}};
  run_steps(&subject, &kNoTarget, 1);

  // The first step reached the draw, but without the lock service no DrawRandomInt line is
  // expected: the handling fails before it draws. The report names the missing interface.
  host_withdraw(&IID_LockSrv);
  static const Step kNoLock = {
      .message = "TurnOn",
      .answer = 1,
      .effects = {"Print TrapRandomness| #7: |Exception caught: \n|interface not available (ILockSrv)||||"}};
  run_steps(&subject, &kNoLock, 1);

  // Without the debug service the report is dropped.
  host_withdraw(&IID_DebugPrintSrv);
  // The lock service is still withdrawn here. The answer stays 1 with no effect logged, so losing
  // the report must not turn the failure into a success.
  static const Step kNoDebug = {.message = "TurnOn", .answer = 1};
  run_steps(&subject, &kNoDebug, 1);

  subject_release(&subject);
}
