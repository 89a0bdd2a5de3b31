// A handler's reference to one engine service for the length of one call.
#pragma once

#include "engine/interface_ids.h"
#include "engine/script_host.h"
#include "engine/services.h"
#include "framework/no_interface.h"

// Holds exactly one reference, obtained at construction and given back at
// destruction; construction raises no_interface when the engine has none.
// Never copied, returned or kept beyond the function that made it.
template <class I>
class cServiceRef {
public:
  explicit cServiceRef(IScriptHost* host) : ptr(Obtain(host)) {}
  ~cServiceRef() { ptr->Release(); }
  cServiceRef(const cServiceRef&) = delete;
  cServiceRef& operator=(const cServiceRef&) = delete;

  I* operator->() const noexcept { return ptr; }
  I* get() const noexcept { return ptr; }

private:
  static I* Obtain(IScriptHost* host) {
    using Traits = ServiceTraits<I>;
    I* service = nullptr;
    if constexpr (Traits::obtainedBy == eObtainedBy::QueryInterface) {
      // Only S_OK counts: any other answer is a missing service. A failure
      // hands out no reference; another success code may have, so it goes back.
      const HRESULT result = host->QueryInterface(Traits::iid, reinterpret_cast<void**>(&service));
      if (result != S_OK) {
        if (result > 0 && service != nullptr) {
          service->Release();
        }
        service = nullptr;
      }
    } else {
      service = static_cast<I*>(host->QueryService(Traits::iid));
    }
    if (service == nullptr) {
      throw no_interface(Traits::name);
    }
    return service;
  }

  I* ptr;
};
