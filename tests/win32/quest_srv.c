/*
 * Plays the engine's quest variable service from a small table. Checks fill it with quest_set
 * after quest_reset; the module can only ask whether a variable exists and read its value, and
 * reading an absent one is faulted.
 */
#include <string.h>

#include "check.h"
#include "iids.h"
#include "services.h"

typedef struct IQuestSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to7[5];
  int32_t(COMCALL* ReadQuestVar)(void* self, const char* name);
  int32_t(COMCALL* HasQuestVar)(void* self, const char* name);
} IQuestSrvVtbl;
// Five reserved slots after the three of IUnknown put ReadQuestVar at 8.
SLOT(IQuestSrvVtbl, ReadQuestVar, 8);
SLOT(IQuestSrvVtbl, HasQuestVar, 9);

enum { kMaxQuestVars = 4 };

typedef struct QuestVar {
  const char* name;
  int32_t value;
} QuestVar;

static QuestVar vars[kMaxQuestVars];
static int count;

static QuestVar* find(const char* name) {
  for (int i = 0; i < count; ++i) {
    if (strcmp(vars[i].name, name) == 0) {
      return &vars[i];
    }
  }
  return NULL;
}

void quest_set(const char* name, int32_t value) {
  QuestVar* var = find(name);
  // A known name only gets its value replaced, so setting it again works even when the table is
  // full.
  if (var == NULL) {
    if (count == kMaxQuestVars) {
      fatal("more than %d quest variables", kMaxQuestVars);
    }
    var = &vars[count++];
    // The pointer is kept, so the name must outlive its use in the table.
    var->name = name;
  }
  var->value = value;
}

void quest_reset(void) { count = 0; }

static int32_t COMCALL has_quest_var(void* self, const char* name) {
  (void)self;
  return find(name) != NULL;
}

// The module asks HasQuestVar first; reading a variable that is not there has no defined answer.
static int32_t COMCALL read_quest_var(void* self, const char* name) {
  (void)self;
  const QuestVar* var = find(name);
  if (var == NULL) {
    fault("IQuestSrv::ReadQuestVar(%s): no such quest variable", name);
    return 0;
  }
  return var->value;
}

static const IQuestSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to7 = {RESERVED(5)},
    .ReadQuestVar = read_quest_var,
    .HasQuestVar = has_quest_var,
};

static EngineObject object = {&kVtbl, &IID_QuestSrv, "IQuestSrv", 0};

EngineObject* quest_service(void) { return &object; }
