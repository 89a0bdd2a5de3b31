// A value the engine writes into for the module: a stored datum, a property,
// the reply to a delivery. Whatever type the engine puts there, a string or
// vector block then belongs to the module, and this gives it back on every
// path.
#pragma once

#include <cstdint>

#include "framework/value.h"

class cScrOutValue {
public:
  // The preset is what the engine finds in the value before it writes.
  explicit cScrOutValue(const cScrValue& preset) noexcept : value(preset) {}
  ~cScrOutValue() { value.ReleaseBlock(); }
  cScrOutValue(const cScrOutValue&) = delete;
  cScrOutValue& operator=(const cScrOutValue&) = delete;

  // For the engine call that fills the value.
  cScrValue* Out() noexcept { return &value; }

  // The value as a reader of numbers takes it: a string or vector counts as
  // the integer 0, never as its block's address; other types are as they are.
  cScrValue Scalar() const noexcept { return value.OwnsBlock() ? IntValue(0) : value; }
  // The scalar's word as an integer; a float gives its bits.
  std::int32_t Word() const noexcept { return Scalar().value.i; }

  // The text, handed to the caller, who gives it back to the engine
  // allocator; null when the value holds no text.
  char* TakeText() noexcept {
    if (value.type != kScrString) {
      return nullptr;
    }
    char* text = value.value.psz;
    value = EmptyValue();
    return text;
  }

private:
  cScrValue value;
};
