/*
 * Builds the exception's text lazily and caches it per object; copies share only the name.
 */
#include "framework/no_interface.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
constexpr const char kFormat[] = "interface not available (%s)";
constexpr const char kFallback[] = "interface not available";
}  // namespace

no_interface& no_interface::operator=(const no_interface& other) noexcept {
  if (this != &other) {
    delete[] message;
    // Cleared so that what() builds a new text from the new name.
    message = nullptr;
    name = other.name;
  }
  return *this;
}

no_interface::~no_interface() { delete[] message; }

const char* no_interface::what() const noexcept {
  if (message == nullptr) {
    // The format's size already covers the terminator, and its two placeholder characters are
    // spare.
    const std::size_t size = sizeof kFormat + std::strlen(name);
    message = new (std::nothrow) char[size];
    if (message == nullptr) {
      return kFallback;
    }
    std::snprintf(message, size, kFormat, name);
  }
  return message;
}
