// Design notes: the module's answer for a key must be the model's, read from
// the text directly and from an object's note, and the quest service must be
// asked exactly when the answering value names a quest variable.
//
// Input: the key, a zero byte, then the note up to the next zero byte.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/engine_balance.h"
#include "fuzz/fuzz_failure.h"
#include "fuzz/input_bytes.h"
#include "fuzz/note_model.h"
#include "memory_engine/memory_engine.h"
#include "module/script_module.h"
#include "support/design_note.h"

namespace {

const QuestVars kQuestVars = {{"door_count", 4}, {"q", 7},           {"_", 1},
                              {"X1", 12},        {"big", INT32_MAX}, {"low", INT32_MIN}};

// The note's engine and its object, kept from one input to the next.
struct NoteWorld {
  memory_engine::Engine engine{&ScriptModuleInit};
  const ObjectId object = engine.CreateObject("noted");

  NoteWorld() {
    for (const auto& [name, value] : kQuestVars) {
      engine.SetQuestVar(name, value);
    }
  }
};

// A copy in a block of exactly its size, so that reading past its end is seen.
std::unique_ptr<char[]> ExactCopy(const std::string& text) {
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.c_str(), text.size() + 1);
  return copy;
}

void RequireSameAnswer(const char* reading, std::int32_t answer, const NoteAnswer& expected,
                       const memory_engine::Engine& engine) {
  if (answer != expected.value) {
    FuzzFailure(std::string(reading) + " answered " + std::to_string(answer) + ", the model " +
                std::to_string(expected.value));
  }
  const auto asked = engine.CallsTo("IQuestSrv::HasQuestVar");
  if (asked.size() != (expected.questVar ? 1U : 0U) ||
      (expected.questVar && asked[0].texts != std::vector{*expected.questVar})) {
    FuzzFailure(std::string(reading) + " asked the quest service " + std::to_string(asked.size()) +
                " times, the model " + (expected.questVar ? "once for " + *expected.questVar : "never"));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static NoteWorld world;
  InputBytes input(data, size);
  const std::string key = input.TextUpTo(0);
  const std::string note = input.TextUpTo(0);
  const NoteAnswer expected = ModelNoteAnswer(note, key, kQuestVars);
  const auto keyText = ExactCopy(key);
  const auto noteText = ExactCopy(note);

  world.engine.ClearCalls();
  RequireSameAnswer("ParseParamInt", ParseParamInt(noteText.get(), keyText.get()), expected, world.engine);
  RequireBalanced(world.engine, "ParseParamInt");

  world.engine.SetDesignNote(world.object, note);
  world.engine.ClearCalls();
  RequireSameAnswer("GetParamInt", GetParamInt(world.object, keyText.get()), expected, world.engine);
  RequireBalanced(world.engine, "GetParamInt");
  world.engine.ClearEffects();
  return 0;
}
