#include "scripts/trap_randomness.h"

#include <stdexcept>
#include <vector>

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/out_value.h"
#include "framework/service_ref.h"
#include "support/links.h"

namespace {

using TargetList = std::vector<ObjectId>;

// Front insertion: the list ends up in the reverse of the cursor's order,
// which decides which target each drawn index names.
std::int32_t CollectTarget(ILinkSrv* /*links*/, ILinkCursor* cursor, void* /*context*/, std::intptr_t extra) {
  sLinkRecord link{};
  cursor->CurrentLink(&link);
  // The walk hands the list's address back through its integer argument.
  auto* targets = reinterpret_cast<TargetList*>(extra);  // NOLINT(performance-no-int-to-ptr)
  targets->insert(targets->begin(), link.dest);
  return 1;
}

}  // namespace

void cScr_Randomness::RegisterHandlers() {
  cScript::RegisterHandlers();
  RegisterHandler("TurnOn", &cScr_Randomness::OnTurnOnOrOff);
  RegisterHandler("TurnOff", &cScr_Randomness::OnTurnOnOrOff);
}

std::int32_t cScr_Randomness::OnTurnOnOrOff(sScrMsg* message, cScrValue* /*reply*/, std::uint32_t /*hostArg*/) {
  const std::int32_t self = ObjectId();
  const cServiceRef<ILockSrv> lock(g_pHost);
  if (lock->TestLocked(&self) != 0) {
    return 1;
  }

  TargetList targets;
  ForEachLink("ControlDevice", self, 0, &CollectTarget, this, reinterpret_cast<std::intptr_t>(&targets));
  const auto count = static_cast<std::int32_t>(targets.size());

  // Drawn also without targets: the empty range then fails the check below.
  const cServiceRef<IDataSrv> data(g_pHost);
  const auto index = static_cast<std::uint32_t>(data->DrawRandomInt(0, count - 1));
  if (index >= static_cast<std::uint32_t>(count)) {
    throw std::out_of_range("vector");
  }

  // Sent as if from the own object; data1 is shared with the incoming
  // message, which stays the owner of any block it points to.
  sScrMsg relay(self, targets[index], message->messageName);
  relay.data1 = message->data1;
  // A reply the target writes is ours to give back.
  cScrOutValue reply(EmptyValue());
  StartDelivery(*message, relay.messageName, [&] { g_pHost->DeliverMessage(&relay, reply.Out()); });
  return 0;
}
