/*
 * Plays the engine's sound service without keeping any record of sounds. Each operation logs its
 * arguments as one effect, then checks and fills the caller's result variable, answering 0 when
 * that variable was usable and 1 when it was not.
 */
#include "check.h"
#include "effects.h"
#include "iids.h"
#include "services.h"

// The reserved slots keep StartSchemaSound at 12 and StopSounds at 16. The arguments named zero
// are logged rather than tested, so another value shows up as a difference in the expected
// effects.
typedef struct ISoundScrSrvVtbl {
  IUNKNOWN_SLOTS;
  ReservedSlot reserved3to11[9];
  int32_t(COMCALL* StartSchemaSound)(void* self, int32_t* result, int32_t object, int32_t schema, int32_t zero);
  int32_t(COMCALL* StartTaggedSound)(void* self, int32_t* result, int32_t object, const char* const* tags,
                                     int32_t source, int32_t zero1, int32_t zero2, int32_t zero3);
  ReservedSlot reserved14to15[2];
  int32_t(COMCALL* StopSounds)(void* self, int32_t* result, int32_t object, const char* const* schemaName,
                               int32_t zero);
} ISoundScrSrvVtbl;
SLOT(ISoundScrSrvVtbl, StartSchemaSound, 12);
SLOT(ISoundScrSrvVtbl, StartTaggedSound, 13);
SLOT(ISoundScrSrvVtbl, StopSounds, 16);

// The engine writes its answer into the result, which the caller presets to 0.
static int take_result(int32_t* result, const char* operation) {
  // A successful call leaves 1 in the variable, so a caller that uses it again must first set it
  // back to 0.
  if (result == NULL || *result != 0) {
    fault("ISoundScrSrv::%s: the result must be preset to 0", operation);
    return 0;
  }
  *result = 1;
  return 1;
}

// Texts come as the address of a variable that holds the text pointer.
static const char* text_ref(const char* const* text, const char* operation) {
  if (text == NULL || *text == NULL) {
    fault("ISoundScrSrv::%s: the text is not the address of a text pointer", operation);
    // The caller prints this text with %s, so a placeholder stands in for the missing pointer.
    return "(none)";
  }
  return *text;
}

static int32_t COMCALL start_schema_sound(void* self, int32_t* result, int32_t object, int32_t schema, int32_t zero) {
  (void)self;
  effect("StartSchemaSound %ld %ld %ld", (long)object, (long)schema, (long)zero);
  return take_result(result, "StartSchemaSound") ? 0 : 1;
}

static int32_t COMCALL start_tagged_sound(void* self, int32_t* result, int32_t object, const char* const* tags,
                                          int32_t source, int32_t zero1, int32_t zero2, int32_t zero3) {
  (void)self;
  // text_ref runs while the arguments are evaluated, so its fault is raised before the effect is
  // logged.
  effect("StartTaggedSound %ld \"%s\" %ld %ld %ld %ld", (long)object, text_ref(tags, "StartTaggedSound"), (long)source,
         (long)zero1, (long)zero2, (long)zero3);
  return take_result(result, "StartTaggedSound") ? 0 : 1;
}

static int32_t COMCALL stop_sounds(void* self, int32_t* result, int32_t object, const char* const* schemaName,
                                   int32_t zero) {
  (void)self;
  effect("StopSounds %ld \"%s\" %ld", (long)object, text_ref(schemaName, "StopSounds"), (long)zero);
  return take_result(result, "StopSounds") ? 0 : 1;
}

static const ISoundScrSrvVtbl kVtbl = {
    ENGINE_OBJECT_IUNKNOWN,
    .reserved3to11 = {RESERVED(9)},
    .StartSchemaSound = start_schema_sound,
    .StartTaggedSound = start_tagged_sound,
    .reserved14to15 = {RESERVED(2)},
    .StopSounds = stop_sounds,
};

// The identifier here is what the script host compares when the module asks for a service.
static EngineObject object = {&kVtbl, &IID_SoundScrSrv, "ISoundScrSrv", 0};

EngineObject* sound_service(void) { return &object; }
