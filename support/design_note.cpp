/*
 * Reads integer parameters from the note text in an object's property, through the services of
 * g_pHost. A cDesignNote fetches the text once, answers queries by having ParseParamInt scan it,
 * and frees it at its end. A value that names a quest variable is looked up at the time of the
 * call.
 */
#include "support/design_note.h"

#include <string>

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/out_value.h"
#include "framework/service_ref.h"
#include "framework/value.h"
#include "support/design_note_text.h"

namespace {

std::int32_t ReadQuestVar(const std::string& name) {
  const cServiceRef<IQuestSrv> quest(g_pHost);
  return quest->HasQuestVar(name.c_str()) != 0 ? quest->ReadQuestVar(name.c_str()) : 0;
}

}  // namespace

char* GetDesignNote(std::int32_t objectId) {
  const cServiceRef<IPropertySrv> properties(g_pHost);
  if (properties->HasProperty(objectId, "DesignNote") == 0) {
    return nullptr;
  }
  cScrOutValue note(EmptyValue());
  properties->ReadProperty(note.Out(), objectId, "DesignNote", nullptr);
  // Only a text is a note; a vector's block goes back with the value.
  return note.TakeText();
}

std::int32_t ParseParamInt(const char* note, const char* key) {
  if (note == nullptr || key == nullptr) {
    return 0;
  }
  // The first entry whose name, up to its first '=', begins the key answers.
  cNoteEntries entries(note);
  sNoteEntry entry;
  while (entries.Next(entry)) {
    // The entry's name need only begin the key, and the first match wins: "Speed=3;SpeedMax=7"
    // asked for "SpeedMax" gives 3.
    if (!entry.hasEquals || !NoteNameBeginsKey(note + entry.nameBegin, entry.nameLength, key)) {
      continue;
    }
    const char* text = note + entry.valueBegin;
    const sNoteValue value = ReadNoteValue(text);
    if (!value.isQuestVar) {
      return value.number;
    }
    return value.questNameLength == 0 ? 0
                                      : ReadQuestVar(std::string(text + value.questNameBegin, value.questNameLength));
  }
  return 0;
}

// The temporary frees the text once the number is read.
std::int32_t GetParamInt(std::int32_t objectId, const char* key) { return cDesignNote(objectId).ParamInt(key); }

cDesignNote::~cDesignNote() {
  if (text != nullptr) {
    g_pAllocator->Free(text);
  }
}
