/*
 * Reads the version resource of the file at a given path and compares it with the values the build
 * passes in as macros. One heap block holds the whole resource, and both the fixed part and the
 * texts are pointers into it, so it is freed only after the last check. If the resource can't be
 * sized or loaded, the function returns before any field is compared.
 */
#define WIN32_LEAN_AND_MEAN
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "check.h"
#include "suites.h"

// The build gives the version it shows (TOLVANE_VERSION), the resource's four
// numbers (TOLVANE_FILE_VERSION) and whether it is a pre-release
// (TOLVANE_PRERELEASE, 0 or 1).
#if !defined(TOLVANE_VERSION) || !defined(TOLVANE_FILE_VERSION) || !defined(TOLVANE_PRERELEASE)
#error "the build defines TOLVANE_VERSION, TOLVANE_FILE_VERSION and TOLVANE_PRERELEASE"
#endif

// The text under a key of the US English, Unicode string table, or NULL.
static const char* version_text(void* block, const char* name) {
  char key[64];
  // The prefix takes 25 characters, so a name of up to 38 fits; a longer one would be cut and
  // looked up wrongly.
  snprintf(key, sizeof key, "\\StringFileInfo\\040904B0\\%s", name);
  void* found = NULL;
  UINT length = 0;
  // The result points into block and must not be used after block is freed.
  return VerQueryValueA(block, key, &found, &length) && length > 0 ? (const char*)found : NULL;
}

void check_version_resource(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  check_true(size > 0, "%s has a version resource", path);
  if (size == 0) {
    return;
  }
  void* block = malloc(size);
  // Both failures share this branch, since free(NULL) does nothing.
  if (block == NULL || !GetFileVersionInfoA(path, 0, size, block)) {
    check_true(0, "GetFileVersionInfoA(%s)", path);
    free(block);
    return;
  }

  const unsigned numbers[4] = {TOLVANE_FILE_VERSION};
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  check_true(VerQueryValueA(block, "\\", (void**)&fixed, &length) && length >= sizeof *fixed,
             "the resource's fixed part is there");
  if (fixed != NULL) {
    check_int((int32_t)0xFEEF04BD, (int32_t)fixed->dwSignature, "fixed part's signature");
    // Each half packs two 16-bit numbers: 1 and 2 give 0x00010002, or 65538.
    check_int((int32_t)(numbers[0] << 16 | numbers[1]), (int32_t)fixed->dwFileVersionMS,
              "file version, major and minor");
    check_int((int32_t)(numbers[2] << 16 | numbers[3]), (int32_t)fixed->dwFileVersionLS,
              "file version, patch and build");
    check_int((int32_t)fixed->dwFileVersionMS, (int32_t)fixed->dwProductVersionMS, "product version, major and minor");
    check_int((int32_t)fixed->dwFileVersionLS, (int32_t)fixed->dwProductVersionLS, "product version, patch and build");
    check_int(VFT_DLL, (int32_t)fixed->dwFileType, "the file is a DLL");
    // Only flags that the mask marks as valid count, and any valid flag besides the pre-release
    // one also fails the comparison.
    check_int(TOLVANE_PRERELEASE ? VS_FF_PRERELEASE : 0, (int32_t)(fixed->dwFileFlags & fixed->dwFileFlagsMask),
              "flagged as a pre-release exactly when the build is not a release");
  }

  check_str(TOLVANE_VERSION, version_text(block, "FileVersion"), "FileVersion");
  check_str(TOLVANE_VERSION, version_text(block, "ProductVersion"), "ProductVersion");
  check_str("tolvane", version_text(block, "ProductName"), "ProductName");
  check_str("tolvane.osm", version_text(block, "OriginalFilename"), "OriginalFilename");
  const char* description = version_text(block, "FileDescription");
  check_true(description != NULL && description[0] != '\0', "FileDescription: \"%s\"",
             description ? description : "(none)");
  free(block);
}
