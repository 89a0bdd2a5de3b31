// The module as the engine holds it: the class table it walked, the extra
// classes a test registered, and the script instances on objects in the order
// they were attached.
#pragma once

#include <list>
#include <string>
#include <vector>

#include "engine/script_host.h"
#include "engine/script_module.h"
#include "engine/services.h"
#include "memory_engine/module_entry.h"

namespace memory_engine {

class ScriptRoster {
public:
  // Calls the module's entry and walks the class table.
  ScriptRoster(IScriptHost& host, IMalloc& allocator, ModuleEntry entry);
  // Releases the instances, then the engine's reference to the module.
  ~ScriptRoster();
  ScriptRoster(const ScriptRoster&) = delete;
  ScriptRoster& operator=(const ScriptRoster&) = delete;

  const char* ModuleName() const { return moduleName; }
  std::vector<std::string> ClassNames() const;
  void RegisterClass(const std::string& scriptName, ScriptFactory factory);

  IScript* Attach(ObjectId object, const std::string& scriptName);
  IScript* Instance(ObjectId object, const std::string& scriptName) const;
  std::vector<std::string> ScriptsOn(ObjectId object) const;
  std::vector<IScript*> InstancesOn(ObjectId object) const;

  // Latest attached first; the attachments stay and Rebuild builds them anew.
  void ReleaseAll();
  // Walks the class table again and builds every attachment that has no
  // instance, in attach order.
  void Rebuild();

private:
  struct ClassRow {
    std::string name;
    const char* className;  // the text handed to the factory
    ScriptFactory factory;
  };
  struct Attachment {
    ObjectId object;
    std::string scriptName;
    IScript* instance;
  };

  void WalkClassTable();
  Attachment* FindAttachment(ObjectId object, const std::string& scriptName);
  const ClassRow* FindRow(const std::string& scriptName) const;
  IScript* Build(const std::string& scriptName, ObjectId object) const;

  IScriptModule* module = nullptr;
  const char* moduleName = nullptr;
  std::vector<ClassRow> moduleRows;
  std::vector<ClassRow> extraRows;
  std::list<std::string> extraNames;  // stable texts for the extra rows
  std::vector<Attachment> attachments;
};

}  // namespace memory_engine
