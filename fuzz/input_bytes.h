// A fuzzer input read front to back. Every read past the end answers 0 or an
// empty text, so any cut of an input is an input too. Choices among a table
// count from the byte '0', so that hand-written seeds name the first entries
// with the digits '0' to '9'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class InputBytes {
public:
  InputBytes(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

  bool AtEnd() const { return position >= size; }

  std::uint8_t Byte() { return AtEnd() ? 0 : data[position++]; }

  // One of `count` entries (count > 0).
  std::size_t Choice(std::size_t count) { return static_cast<std::uint8_t>(Byte() - '0') % count; }

  template <class T, std::size_t N>
  const T& Pick(const T (&table)[N]) {
    return table[Choice(N)];
  }

  // Four bytes, least significant first.
  std::int32_t Int32() {
    std::uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      bits |= static_cast<std::uint32_t>(Byte()) << shift;
    }
    std::int32_t value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // The bytes up to the next `end` byte, which is passed over, or to the end.
  std::string TextUpTo(std::uint8_t end) {
    std::string text;
    while (!AtEnd()) {
      const std::uint8_t byte = data[position++];
      if (byte == end) {
        break;
      }
      text.push_back(static_cast<char>(byte));
    }
    return text;
  }

private:
  const std::uint8_t* data;
  std::size_t size;
  std::size_t position = 0;
};
