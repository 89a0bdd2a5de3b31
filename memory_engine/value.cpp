/*
 * Converts between the engine's tagged values, whose strings and vectors sit behind pointers, and
 * Value, which holds its content itself. ToScrValue allocates a block and FreeScrValue returns it,
 * so both must be given the same allocator.
 */
#include "memory_engine/value.h"

#include <cstring>

namespace memory_engine {

Value FromScrValue(const cScrValue& value) {
  switch (value.type) {
    case kScrInt:
      return value.value.i;
    case kScrFloat:
      return value.value.f;
    case kScrString:
      // A null text becomes an empty string, since building std::string from null is undefined.
      return value.value.psz != nullptr ? std::string(value.value.psz) : std::string();
    case kScrVector:
      if (value.value.pVector == nullptr) {
        return Vector3{};
      }
      return Vector3{value.value.pVector->x, value.value.pVector->y, value.value.pVector->z};
    default:
      return std::monostate{};
  }
}

cScrValue ToScrValue(const Value& value, IMalloc& allocator) {
  // The type is set only once the content is in place, so a refused allocation returns this empty
  // value and not a string or vector with a null pointer.
  cScrValue result = EmptyValue();
  if (const auto* i = std::get_if<std::int32_t>(&value)) {
    result.value.i = *i;
    result.type = kScrInt;
  } else if (const auto* f = std::get_if<float>(&value)) {
    result.value.f = *f;
    result.type = kScrFloat;
  } else if (const auto* text = std::get_if<std::string>(&value)) {
    // One byte more for the terminator: "abc" takes 4 bytes.
    auto* block = static_cast<char*>(allocator.Alloc(text->size() + 1));
    if (block != nullptr) {
      std::memcpy(block, text->c_str(), text->size() + 1);
      result.value.psz = block;
      result.type = kScrString;
    }
  } else if (const auto* v = std::get_if<Vector3>(&value)) {
    auto* block = static_cast<sVector*>(allocator.Alloc(sizeof(sVector)));
    if (block != nullptr) {
      *block = sVector{v->x, v->y, v->z};
      result.value.pVector = block;
      result.type = kScrVector;
    }
  }
  return result;
}

void FreeScrValue(cScrValue& value, IMalloc& allocator) {
  if (value.type == kScrString || value.type == kScrVector) {
    // The string and vector pointers share the same storage, so psz frees either.
    allocator.Free(value.value.psz);
  }
  // Clearing the type and pointer keeps a second call from freeing the block again.
  value = EmptyValue();
}

bool IsPresetEmpty(const cScrValue& value) { return value.type == kScrEmpty && value.value.psz == nullptr; }

bool IsPresetZero(const cScrValue& value) { return value.type == kScrInt && value.value.i == 0; }

std::int32_t IntegerOf(const Value& value) {
  const auto* i = std::get_if<std::int32_t>(&value);
  return i != nullptr ? *i : 0;
}

}  // namespace memory_engine
