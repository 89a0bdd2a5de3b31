// The COM binary conventions shared by the module and the engine: identifiers,
// result codes, the calling convention and the IUnknown layout.
#pragma once

#include <cstdint>
#include <cstring>

// Every operation that crosses to or from the engine uses the Win32 COM
// convention. On the native test build there is only one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define COM_CALL __attribute__((stdcall))
#else
#define COM_CALL
#endif

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001U);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002U);

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes");

// Identifiers are compared as raw bytes.
inline bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

struct IUnknown {
  virtual HRESULT COM_CALL QueryInterface(const GUID& iid, void** out) = 0;
  virtual ULONG COM_CALL AddRef() = 0;
  virtual ULONG COM_CALL Release() = 0;

protected:
  ~IUnknown() = default;
};

// Engine interfaces have operations the module never calls. They are declared
// as placeholders so that the ones it does call sit at their positions.
#define ENGINE_RESERVED_SLOT(n) \
  virtual HRESULT COM_CALL Reserved##n() { return E_NOTIMPL; }
