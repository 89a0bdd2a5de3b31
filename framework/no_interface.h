// Raised when the engine does not offer a service a handler needs.
#pragma once

#include <exception>

class no_interface : public std::exception {
public:
  explicit no_interface(const char* interfaceName) noexcept : name(interfaceName) {}
  no_interface(const no_interface& other) noexcept : std::exception(other), name(other.name) {}
  no_interface& operator=(const no_interface& other) noexcept;
  ~no_interface() override;

  // "interface not available (<name>)", built on first use. Never throws:
  // without memory for the text it answers a fixed one.
  const char* what() const noexcept override;

private:
  const char* name;  // a constant text, not owned
  mutable char* message = nullptr;
};
