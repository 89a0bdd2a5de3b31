/*
 * Gets the module from its entry, copies its class table and keeps the script instances built from
 * it. Attachments sit in one vector in attach order; byObject and nextOnObject thread a chain
 * through it for each object, by index. ReleaseAll empties the instances but leaves the chains
 * alone, so Rebuild can fill the same places again.
 */
#include "memory_engine/script_roster.h"

#include "engine/ascii_case.h"

namespace memory_engine {

namespace {
// A table longer than this is taken for a cursor that never ends.
constexpr int kMaxClassRows = 4096;
constexpr char kModuleName[] = "tolvane";
}  // namespace

ScriptRoster::ScriptRoster(IScriptHost& host, IMalloc& allocator, ModuleEntry entry) {
  // The result is not looked at; a module left null means no module rows, and classes can then
  // come only from RegisterClass.
  entry(kModuleName, &host, 0, &allocator, &module);
  if (module != nullptr) {
    moduleName = module->GetModuleName();
    WalkClassTable();
  }
}

ScriptRoster::~ScriptRoster() {
  ReleaseAll();
  if (module != nullptr) {
    module->Release();
  }
}

// Clearing first lets Rebuild replace the rows instead of doubling them. The rows are copies, but
// className still points at the module's text.
void ScriptRoster::WalkClassTable() {
  moduleRows.clear();
  int rows = 0;
  for (const sScrClassEntry* row = module->FirstClassEntry(nullptr); row != nullptr && rows < kMaxClassRows;
       row = module->NextClassEntry(nullptr), ++rows) {
    moduleRows.push_back(ClassRow{row->className, row->className, row->factory});
  }
  module->EndClassEntries(nullptr);
}

std::vector<std::string> ScriptRoster::ClassNames() const {
  std::vector<std::string> names;
  for (const auto* rows : {&moduleRows, &extraRows}) {
    for (const ClassRow& row : *rows) {
      names.push_back(row.name);
    }
  }
  return names;
}

void ScriptRoster::RegisterClass(const std::string& scriptName, ScriptFactory factory) {
  // List nodes never move, so the c_str() kept in the row stays valid when extraRows grows.
  const std::string& name = extraNames.emplace_back(scriptName);
  extraRows.push_back(ClassRow{name, name.c_str(), factory});
}

// Module rows are searched first, so they win over a registered class of the same name.
const ScriptRoster::ClassRow* ScriptRoster::FindRow(const std::string& scriptName) const {
  for (const auto* rows : {&moduleRows, &extraRows}) {
    for (const ClassRow& row : *rows) {
      if (EqualNoCase(row.name.c_str(), scriptName.c_str())) {
        return &row;
      }
    }
  }
  return nullptr;
}

IScript* ScriptRoster::Build(const std::string& scriptName, ObjectId object) const {
  const ClassRow* row = FindRow(scriptName);
  // The factory gets the row's spelling of the name, not the caller's.
  return row != nullptr ? row->factory(row->className, object) : nullptr;
}

const ScriptRoster::Attachment* ScriptRoster::FindAttachment(ObjectId object, const std::string& scriptName) const {
  return FindOn(object, [&scriptName](const Attachment& attachment) {
    return EqualNoCase(attachment.scriptName.c_str(), scriptName.c_str());
  });
}

IScript* ScriptRoster::Attach(ObjectId object, const std::string& scriptName) {
  if (const Attachment* attached = FindAttachment(object, scriptName)) {
    // The lookup answers a const pointer; its distance from the start gives the index of the
    // writable element.
    Attachment& attachment = attachments[static_cast<std::size_t>(attached - attachments.data())];
    if (attachment.instance == nullptr) {
      attachment.instance = Build(scriptName, object);
    }
    return attachment.instance;
  }
  // Built before the size is read, so attachments the factory makes are already counted in at. A
  // failed build leaves no attachment.
  IScript* instance = Build(scriptName, object);
  if (instance != nullptr) {
    const std::size_t at = attachments.size();
    attachments.push_back(Attachment{object, scriptName, instance, at});
    // With an object's scripts at 0 and 2, the chain is {0, 2} and attachments[0].nextOnObject is
    // 2.
    const auto [chain, first] = byObject.try_emplace(object, Chain{at, at});
    if (!first) {
      attachments[chain->second.last].nextOnObject = at;
      chain->second.last = at;
    }
  }
  return instance;
}

IScript* ScriptRoster::Instance(ObjectId object, const std::string& scriptName) const {
  const Attachment* attached = FindAttachment(object, scriptName);
  return attached != nullptr ? attached->instance : nullptr;
}

std::vector<std::string> ScriptRoster::ScriptsOn(ObjectId object) const {
  std::vector<std::string> names;
  FindOn(object, [&names](const Attachment& attachment) {
    names.push_back(attachment.scriptName);
    // Never a match, so the walk reaches the end of the chain; released attachments are listed
    // too.
    return false;
  });
  return names;
}

void ScriptRoster::ReleaseAll() {
  for (auto it = attachments.rbegin(); it != attachments.rend(); ++it) {
    if (it->instance != nullptr) {
      IScript* instance = it->instance;
      // Cleared before Release, so a lookup made during it no longer finds this instance.
      it->instance = nullptr;
      instance->Release();
    }
  }
}

void ScriptRoster::Rebuild() {
  if (module != nullptr) {
    WalkClassTable();
  }
  for (Attachment& attachment : attachments) {
    if (attachment.instance == nullptr) {
      // Stays null when the class is gone; a later Rebuild tries again.
      attachment.instance = Build(attachment.scriptName, attachment.object);
    }
  }
}

}  // namespace memory_engine
