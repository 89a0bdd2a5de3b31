/*
 * Passes each operation straight to the engine's store under the address of tag, so the object
 * itself holds only the key and, when ownsVarName is nonzero, the heap copy of the name that the
 * destructor frees.
 */
#include "framework/persistent_int.h"

#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/out_value.h"

cScrPersistentInt::~cScrPersistentInt() {
  if (ownsVarName != 0) {
    delete[] tag.varName;
  }
}

bool cScrPersistentInt::IsStored() const { return g_pHost->HasDatum(&tag) != 0; }

std::int32_t cScrPersistentInt::Get() const {
  cScrOutValue value(IntValue(0));
  g_pHost->ReadDatum(&tag, value.Out());
  return value.Word();
}

cScrPersistentInt& cScrPersistentInt::Set(std::int32_t value) {
  const cScrValue stored = IntValue(value);
  g_pHost->WriteDatum(&tag, &stored);
  return *this;
}

void cScrPersistentInt::Initialise(std::int32_t startValue) {
  if (!IsStored()) {
    Set(startValue);
  }
}
