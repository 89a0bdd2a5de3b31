// The module as the engine holds it: the class table it walked, the extra
// classes a test registered, and the script instances on objects in the order
// they were attached.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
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
  // Calls visit with each instance on the object, in attach order. An
  // attachment made meanwhile is not visited; an instance released meanwhile
  // is skipped.
  template <class Visit>
  void ForEachInstanceOn(ObjectId object, Visit visit) const {
    FindOn(object, [&visit](const Attachment& attachment) {
      if (attachment.instance != nullptr) {
        visit(attachment.instance);
      }
      return false;
    });
  }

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
    std::size_t nextOnObject;  // the object's next attachment; its last points nowhere
  };
  // The first and last attachment of an object, as indexes of attachments.
  struct Chain {
    std::size_t first;
    std::size_t last;
  };

  // Walks the object's attachments in attach order, up to the last one there
  // when the walk began, until found answers true; answers that attachment,
  // or null. The attachments may grow meanwhile: they are read by index.
  template <class Found>
  const Attachment* FindOn(ObjectId object, Found found) const {
    const auto chain = byObject.find(object);
    if (chain == byObject.end()) {
      return nullptr;
    }
    const std::size_t last = chain->second.last;
    for (std::size_t at = chain->second.first;; at = attachments[at].nextOnObject) {
      if (found(attachments[at])) {
        return &attachments[at];
      }
      if (at == last) {
        return nullptr;
      }
    }
  }
  void WalkClassTable();
  const Attachment* FindAttachment(ObjectId object, const std::string& scriptName) const;
  const ClassRow* FindRow(const std::string& scriptName) const;
  IScript* Build(const std::string& scriptName, ObjectId object) const;

  IScriptModule* module = nullptr;
  const char* moduleName = nullptr;
  std::vector<ClassRow> moduleRows;
  std::vector<ClassRow> extraRows;
  std::list<std::string> extraNames;  // stable texts for the extra rows
  std::vector<Attachment> attachments;
  std::unordered_map<ObjectId, Chain> byObject;
};

}  // namespace memory_engine
