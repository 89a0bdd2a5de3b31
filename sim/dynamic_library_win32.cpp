/*
 * Ties a Win32 module to an object's lifetime: a successful load is released in the destructor, so
 * an address from Export must not be used once the object is gone.
 */
#include <windows.h>

#include "sim/dynamic_library.h"

namespace sim {

DynamicLibrary::DynamicLibrary(const std::string& path) : handle(LoadLibraryA(path.c_str())) {
  if (handle == nullptr) {
    error = "cannot load " + path + " (Windows error " + std::to_string(GetLastError()) +
            "); check the path and that it is the 32-bit tolvane.osm";
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (handle != nullptr) {
    FreeLibrary(static_cast<HMODULE>(handle));
  }
}

void* DynamicLibrary::Export(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

}  // namespace sim
