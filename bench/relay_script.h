// A script of the module's own kind (cScript) with TrapRandomTimer's messages
// and handlers that do next to nothing, so a benchmark sees dispatch alone.
#pragma once

#include <cstdint>

#include "framework/script.h"

namespace bench {

class RelayScript : public cScript {
public:
  using cScript::cScript;
  void RegisterHandlers() override;

  std::int32_t handled = 0;

private:
  std::int32_t OnMessage(sScrMsg* message, cScrValue* reply, std::uint32_t hostArg);
};

}  // namespace bench
