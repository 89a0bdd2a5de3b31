// Integer parameters from an object's "DesignNote" property: entries
// name=value separated by ';'; a value may name a quest variable with '$'.
#pragma once

#include <cstdint>

// The note text, owned by the caller and freed with the engine allocator;
// null when the object has no "DesignNote" property or it holds no text.
char* GetDesignNote(std::int32_t objectId);

// The value of the first entry whose name begins the key; 0 when absent.
std::int32_t ParseParamInt(const char* note, const char* key);

// One parameter read straight from the object's note; 0 when absent.
std::int32_t GetParamInt(std::int32_t objectId, const char* key);

// An object's note for reading several parameters, given back to the engine
// allocator once, also while a failure passes.
class cDesignNote {
public:
  explicit cDesignNote(std::int32_t objectId) : text(GetDesignNote(objectId)) {}
  ~cDesignNote();
  cDesignNote(const cDesignNote&) = delete;
  cDesignNote& operator=(const cDesignNote&) = delete;

  // 0 when the key is missing or the object has no note.
  std::int32_t ParamInt(const char* key) const { return ParseParamInt(text, key); }

private:
  char* text;
};
