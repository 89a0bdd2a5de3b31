/*
 * Compares two C strings byte by byte as unsigned values, stopping at the first folded difference
 * or shared zero byte.
 */
#include "engine/ascii_case.h"

int CompareNoCase(const char* a, const char* b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    const int diff = AsciiLower(*x) - AsciiLower(*y);
    if (diff != 0 || *x == 0) {
      return diff;
    }
  }
}
