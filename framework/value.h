// The tagged value carried by messages, replies, timers and stored data.
#pragma once

#include <cstdint>

struct sVector {
  float x, y, z;
};

enum eScrValueType : std::int32_t {
  kScrEmpty = 0,
  kScrInt = 1,
  kScrFloat = 2,
  kScrString = 3,
  kScrVector = 4,
};

// Strings and vectors are blocks of the engine allocator owned by the value.
// There is no destructor, the record being the engine's too: a block is given
// back when a setter replaces it or ReleaseBlock is called (cScrOutValue does
// so for the values the engine writes).
struct cScrValue {
  union {
    std::int32_t i;
    float f;
    char* psz;
    sVector* pVector;
  } value;
  std::int32_t type;

  void SetInt(std::int32_t i);
  void SetFloat(float f);
  // On a failed allocation value is left 0 and type not a string.
  void SetString(const char* text);
  void SetVector(const sVector& v);

  bool OwnsBlock() const { return type == kScrString || type == kScrVector; }
  // Gives a string or vector block back and leaves the value empty; any
  // other content stays as it is.
  void ReleaseBlock();
};

// An empty value; a plain record so it can sit on the stack and in messages.
inline cScrValue EmptyValue() {
  cScrValue v{};
  return v;
}

inline cScrValue IntValue(std::int32_t i) {
  cScrValue v{};
  v.value.i = i;
  v.type = kScrInt;
  return v;
}
