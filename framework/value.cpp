/*
 * Keeps the tag and the union in step while a value changes kind: each setter first gives back an
 * owned block, then stores the content and its tag.
 */
#include "framework/value.h"

#include <cstring>

#include "engine/script_host.h"
#include "framework/engine_pointers.h"

void cScrValue::ReleaseBlock() {
  if (OwnsBlock()) {
    g_pAllocator->Free(value.psz);
    value.i = 0;
    type = kScrEmpty;
  }
}

void cScrValue::SetInt(std::int32_t i) {
  ReleaseBlock();
  value.i = i;
  type = kScrInt;
}

void cScrValue::SetFloat(float f) {
  ReleaseBlock();
  value.f = f;
  type = kScrFloat;
}

// The text must not lie in this value's own block, which is freed before the text is measured.
void cScrValue::SetString(const char* text) {
  ReleaseBlock();
  const std::size_t size = std::strlen(text) + 1;
  auto* block = static_cast<char*>(g_pAllocator->Alloc(size));
  if (block == nullptr) {
    // The tag is not touched here: a former integer 5 becomes integer 0, a former string is
    // already empty.
    value.i = 0;
    return;
  }
  std::memcpy(block, text, size);
  value.psz = block;
  type = kScrString;
}

void cScrValue::SetVector(const sVector& v) {
  ReleaseBlock();
  auto* block = static_cast<sVector*>(g_pAllocator->Alloc(sizeof(sVector)));
  if (block == nullptr) {
    value.i = 0;
    return;
  }
  *block = v;
  value.pVector = block;
  type = kScrVector;
}
