// How a design note answers a key, worked out afresh from the rules of notes
// with the standard library, to check the module's own reading against.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

struct NoteAnswer {
  std::int32_t value = 0;
  // The quest variable asked for, when the answering value names one.
  std::optional<std::string> questVar;
};

// The engine names quest variables without regard to letter case.
struct QuestNameLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using QuestVars = std::map<std::string, std::int32_t, QuestNameLess>;

NoteAnswer ModelNoteAnswer(const std::string& note, const std::string& key, const QuestVars& questVars);
