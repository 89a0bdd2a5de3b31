// Integer parameters from an object's "DesignNote" property: entries
// name=value separated by ';', a value may name a quest variable with '$'.
#pragma once

#include <cstdint>

// The note text, owned by the caller and freed with the engine allocator;
// null when the object has no "DesignNote" property.
char* GetDesignNote(std::int32_t objectId);

// The value of the first entry whose name begins the key; 0 when absent.
std::int32_t ParseParamInt(const char* note, const char* key);

// One parameter read straight from the object's note; 0 when absent.
std::int32_t GetParamInt(std::int32_t objectId, const char* key);
