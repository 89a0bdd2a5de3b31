// A library loaded the way the game loads a script module. Kept apart from
// the engine's declarations, which the system headers would clash with.
#pragma once

#include <string>

namespace sim {

class DynamicLibrary {
public:
  // Loads the library; on failure Loaded() is false and Error() says why.
  explicit DynamicLibrary(const std::string& path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool Loaded() const { return handle != nullptr; }
  const std::string& Error() const { return error; }
  // The address of an export, or null.
  void* Export(const char* name) const;
  // The full path of the file the system loaded.
  std::string Path() const;
  // The "FileVersion" text of the file's version resource, or "" without one.
  std::string FileVersion() const;

private:
  void* handle = nullptr;
  std::string error;
};

// The full path of the running program.
std::string ProgramPath();

}  // namespace sim
