// A script member standing for one integer in the engine's per-object store.
// Every read and write goes straight to the engine; nothing is cached.
#pragma once

#include <cstdint>

#include "framework/data_tag.h"

class cScrPersistentInt {
public:
  // Binds the key; the store is not touched.
  cScrPersistentInt(std::int32_t objectId, const char* className, const char* varName) noexcept
      : tag{objectId, className, varName} {}
  ~cScrPersistentInt();
  cScrPersistentInt(const cScrPersistentInt&) = delete;
  cScrPersistentInt& operator=(const cScrPersistentInt&) = delete;

  bool IsStored() const;
  // The stored integer, a float's bits; 0 when nothing is stored, and for a
  // string or vector (a foreign or damaged save), whose block goes back.
  std::int32_t Get() const;
  cScrPersistentInt& Set(std::int32_t value);
  // Stores the start value only where nothing is stored yet.
  void Initialise(std::int32_t startValue);

  std::int32_t ownsVarName = 0;  // nonzero when tag.varName is a heap copy to free
  sScrDataTag tag;
};
