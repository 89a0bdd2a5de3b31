/*
 * Loads a Windows module and answers questions about it: its exports, its path and its version
 * text. The constructor either sets the handle or fills the error text, and the destructor
 * releases what was loaded. FileVersion builds on Path, because the version calls take a file name
 * and not a module handle.
 */
#include <windows.h>

#include <cstdio>
#include <vector>

#include "sim/run/dynamic_library.h"

namespace sim {

namespace {

std::string ModulePath(HMODULE module) {
  // Paths may be longer than MAX_PATH: the buffer grows until the name fits.
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) {
      return {};
    }
    // A cut-off name returns the full buffer size, so a length below it proves the name fitted;
    // the buffer goes 260, 520, 1040 and so on.
    if (length < buffer.size()) {
      return std::string(buffer.data(), length);
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

DynamicLibrary::DynamicLibrary(const std::string& path) : handle(LoadLibraryA(path.c_str())) {
  if (handle == nullptr) {
    error = "cannot load " + path + " (Windows error " + std::to_string(GetLastError()) +
            "); check the path and that it is the 32-bit tolvane.osm";
  }
}

DynamicLibrary::~DynamicLibrary() {
  // Addresses obtained from Export are invalid after this.
  if (handle != nullptr) {
    FreeLibrary(static_cast<HMODULE>(handle));
  }
}

void* DynamicLibrary::Export(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

std::string DynamicLibrary::Path() const { return ModulePath(static_cast<HMODULE>(handle)); }

std::string DynamicLibrary::FileVersion() const {
  const std::string path = Path();
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
  if (size == 0) {
    return {};
  }
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(path.c_str(), 0, size, block.data())) {
    return {};
  }
  // The texts lie under the first language and code page the resource lists.
  struct Translation {
    WORD language;
    WORD codePage;
  };
  void* found = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &found, &length) || length < sizeof(Translation)) {
    return {};
  }
  const auto* translation = static_cast<const Translation*>(found);
  char key[64];
  // Language 0x0409 with code page 0x04b0 gives "\StringFileInfo\040904b0\FileVersion".
  snprintf(key, sizeof key, "\\StringFileInfo\\%04x%04x\\FileVersion", translation->language, translation->codePage);
  if (!VerQueryValueA(block.data(), key, &found, &length) || length == 0) {
    return {};
  }
  // The text points into block, so it is copied into the returned string before block is freed.
  return static_cast<const char*>(found);
}

std::string ProgramPath() { return ModulePath(nullptr); }

}  // namespace sim
