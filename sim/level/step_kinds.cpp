/*
 * Builds the table that tells how each kind of step is read from the file, described, checked for
 * names and carried out. Row wraps functions written for one action type so that they take the
 * Action variant, MakeStepKinds lists the rows, and StepKinds keeps the one table. A step is read
 * into an action of its row's type, and a row of that type must later describe and perform it,
 * since the wrappers take that type out of the variant. Performing goes through StepScene, which
 * turns names into ids and holds the engine.
 */
#include "sim/level/step_kinds.h"

#include <stdexcept>

#include "sim/level/value_text.h"

namespace sim {

namespace {

// A row of typed functions of one action, seen through the variant.
template <class A>
StepKind Row(const char* name, std::vector<std::string> companions, std::optional<A> (*read)(StepReading&),
             std::string (*describe)(const A&), std::vector<NamedObject> (*objects)(const A&),
             void (*perform)(const A&, StepScene&)) {
  // std::get throws std::bad_variant_access when the action holds another type, so an action may
  // only go to a row of its own type. Rows may share a type: lock and unlock both use LockAction
  // and differ by its flag.
  return StepKind{
      name,
      std::move(companions),
      [read](StepReading& reading) -> std::optional<Action> {
        auto action = read(reading);
        return action ? std::optional<Action>(std::move(*action)) : std::nullopt;
      },
      [describe](const Action& action) { return describe(std::get<A>(action)); },
      [objects](const Action& action) { return objects(std::get<A>(action)); },
      [perform](const Action& action, StepScene& scene) { perform(std::get<A>(action), scene); },
  };
}

// The object the step's own key names, e.g. take = "Key".
std::optional<Located<std::string>> Subject(StepReading& reading) { return reading.fields.Text(reading.key); }

std::vector<NamedObject> None() { return {}; }

std::optional<SimAction> ReadSim(StepReading& reading) {
  const auto state = Subject(reading);
  if (state && (state->value == "start" || state->value == "stop")) {
    return SimAction{state->value == "start"};
  }
  // Only a text that was read but is neither word is reported here; without a text there is no
  // place to point at.
  if (state) {
    reading.diagnostics.Error(state->pos, "\"sim\" is \"start\" or \"stop\", not \"" + state->value + "\"");
  }
  return std::nullopt;
}

std::optional<SendAction> ReadSend(StepReading& reading) {
  auto message = Subject(reading);
  // Both keys are read before either is tested, so the second is looked at even when the first
  // fails.
  auto to = reading.fields.Text("to", true);
  if (!message || !to) {
    return std::nullopt;
  }
  return SendAction{*message, *to, reading.fields.Text("from"), reading.fields.Value("data")};
}

std::optional<PutAction> ReadPut(StepReading& reading) {
  auto item = Subject(reading);
  auto into = reading.fields.Text("into", true);
  if (!item || !into) {
    return std::nullopt;
  }
  return PutAction{*item, *into};
}

std::optional<QuestAction> ReadQuest(StepReading& reading) {
  const toml::table* vars = reading.fields.Table(reading.key);
  if (vars == nullptr) {
    return std::nullopt;
  }
  return QuestAction{ReadQuestVars(*vars, reading.diagnostics)};
}

std::optional<SaveReloadAction> ReadSaveReload(StepReading& reading) {
  const auto flag = reading.fields.Bool(reading.key);
  // The action carries no value, so false could not be passed on; it is reported instead of being
  // taken as true.
  if (flag && !flag->value) {
    reading.diagnostics.Error(flag->pos, "\"save_reload\" only takes true; remove the step to skip it");
  }
  return flag && flag->value ? std::optional<SaveReloadAction>(SaveReloadAction{}) : std::nullopt;
}

// A step whose key names its one object: the action made of that object.
template <class A, bool kFlag = true>
std::optional<A> ReadObject(StepReading& reading) {
  auto object = Subject(reading);
  if (!object) {
    return std::nullopt;
  }
  // Only the lock and door actions take a second value. kFlag fills it, so one function reads both
  // keys of a pair: unlock = "VaultDoor" goes through ReadObject<LockAction, false> and yields
  // VaultDoor with locked false. if constexpr keeps the two-value form from being compiled for the
  // others, which are made of the object alone.
  if constexpr (std::is_same_v<A, LockAction> || std::is_same_v<A, DoorAction>) {
    return A{*object, kFlag};
  } else {
    return A{*object};
  }
}

void PerformSim(const SimAction& sim, StepScene& scene) {
  for (const ObjectId object : scene.scripted) {
    scene.engine.SendSim(object, sim.starting);
  }
}

void PerformSend(const SendAction& send, StepScene& scene) {
  // Without "from" the sender is id 0, which stands for the engine itself.
  memory_engine::Message message(send.message.value, scene.Id(send.to), send.from ? scene.Id(*send.from) : 0);
  if (send.data) {
    message.data1 = send.data->value;
  }
  scene.engine.Send(message);
}

void PerformDestroy(const DestroyAction& destroy, StepScene& scene) {
  // The object hears of it first; then its links go with it.
  const ObjectId object = scene.Id(destroy.object);
  scene.engine.Send(object, "Destroy");
  // The object may stand at either end of a link, hence a pass for each end. A link that joins the
  // object to itself is gone after the first pass, before the second asks.
  for (const auto& link : scene.engine.Links({}, object, 0)) {
    scene.engine.DestroyLink(link.id);
  }
  for (const auto& link : scene.engine.Links({}, 0, object)) {
    scene.engine.DestroyLink(link.id);
  }
}

void PerformLock(const LockAction& lock, StepScene& scene) {
  scene.engine.SetLocked(scene.Id(lock.object), lock.locked);
}

void PerformDoor(const DoorAction& door, StepScene& scene) {
  if (door.open) {
    scene.engine.OpenDoor(scene.Id(door.door));
  } else {
    scene.engine.CloseDoor(scene.Id(door.door));
  }
}

std::string DescribeLock(const LockAction& lock) { return (lock.locked ? "lock " : "unlock ") + lock.object.value; }
std::string DescribeDoor(const DoorAction& door) { return (door.open ? "open " : "close ") + door.door.value; }
std::vector<NamedObject> LockObjects(const LockAction& lock) {
  // The flag gives back the key the file used, so a message about an undefined name quotes
  // "unlock" for an unlock step. The pointer leads into the caller's action, which must outlive
  // the list.
  return {{lock.locked ? "lock" : "unlock", &lock.object}};
}
std::vector<NamedObject> DoorObjects(const DoorAction& door) { return {{door.open ? "open" : "close", &door.door}}; }

// Each row's companions repeat the further keys its reader asks for: "to", "from" and "data" for
// send, "into" for put. Keep the two in step when a reader changes.
std::vector<StepKind> MakeStepKinds() {
  std::vector<StepKind> kinds;
  kinds.push_back(Row<SimAction>(
      "sim", {}, ReadSim, [](const SimAction& sim) { return std::string("sim ") + (sim.starting ? "start" : "stop"); },
      [](const SimAction& /*unused*/) { return None(); }, PerformSim));
  kinds.push_back(Row<SendAction>(
      "send", {"to", "from", "data"}, ReadSend,
      [](const SendAction& send) {
        return "send \"" + send.message.value + "\"" + (send.from ? " from " + send.from->value : "") + " to " +
               send.to.value + (send.data ? " (" + ValueText(send.data->value) + ")" : "");
      },
      [](const SendAction& send) {
        std::vector<NamedObject> objects = {{"to", &send.to}};
        if (send.from) {
          objects.emplace_back("from", &*send.from);
        }
        return objects;
      },
      PerformSend));
  kinds.push_back(Row<TakeAction>(
      "take", {}, ReadObject<TakeAction>, [](const TakeAction& take) { return "the player takes " + take.item.value; },
      [](const TakeAction& take) {
        return std::vector<NamedObject>{{"take", &take.item}};
      },
      [](const TakeAction& take, StepScene& scene) {
        scene.engine.PutInto(scene.Id(take.item), scene.names.IdOf("Player"));
      }));
  kinds.push_back(Row<DropAction>(
      "drop", {}, ReadObject<DropAction>, [](const DropAction& drop) { return "drop " + drop.item.value; },
      [](const DropAction& drop) {
        return std::vector<NamedObject>{{"drop", &drop.item}};
      },
      [](const DropAction& drop, StepScene& scene) { scene.engine.TakeOut(scene.Id(drop.item)); }));
  kinds.push_back(Row<PutAction>(
      "put", {"into"}, ReadPut,
      [](const PutAction& put) { return "put " + put.item.value + " into " + put.into.value; },
      [](const PutAction& put) {
        return std::vector<NamedObject>{{"put", &put.item}, {"into", &put.into}};
      },
      [](const PutAction& put, StepScene& scene) { scene.engine.PutInto(scene.Id(put.item), scene.Id(put.into)); }));
  kinds.push_back(Row<LockAction>("lock", {}, ReadObject<LockAction, true>, DescribeLock, LockObjects, PerformLock));
  kinds.push_back(Row<LockAction>("unlock", {}, ReadObject<LockAction, false>, DescribeLock, LockObjects, PerformLock));
  kinds.push_back(Row<DoorAction>("open", {}, ReadObject<DoorAction, true>, DescribeDoor, DoorObjects, PerformDoor));
  kinds.push_back(Row<DoorAction>("close", {}, ReadObject<DoorAction, false>, DescribeDoor, DoorObjects, PerformDoor));
  // Unlike destroy, this sends a message and removes no links.
  kinds.push_back(Row<SlayAction>(
      "slay", {}, ReadObject<SlayAction>, [](const SlayAction& slay) { return "slay " + slay.object.value; },
      [](const SlayAction& slay) {
        return std::vector<NamedObject>{{"slay", &slay.object}};
      },
      [](const SlayAction& slay, StepScene& scene) { scene.engine.Send(scene.Id(slay.object), "Slain"); }));
  kinds.push_back(Row<DestroyAction>(
      "destroy", {}, ReadObject<DestroyAction>,
      [](const DestroyAction& destroy) { return "destroy " + destroy.object.value; },
      [](const DestroyAction& destroy) {
        return std::vector<NamedObject>{{"destroy", &destroy.object}};
      },
      PerformDestroy));
  kinds.push_back(Row<QuestAction>(
      "quest", {}, ReadQuest,
      [](const QuestAction& quest) {
        // Two variables a = 1 and b = 2 give "quest a = 1 b = 2".
        std::string words = "quest";
        for (const QuestVarDecl& var : quest.vars) {
          words += " " + var.name.value + " = " + std::to_string(var.value.value);
        }
        return words;
      },
      [](const QuestAction& /*unused*/) { return None(); },
      [](const QuestAction& quest, StepScene& scene) {
        for (const QuestVarDecl& var : quest.vars) {
          scene.engine.SetQuestVar(var.name.value, var.value.value);
        }
      }));
  kinds.push_back(Row<SaveReloadAction>(
      "save_reload", {}, ReadSaveReload,
      [](const SaveReloadAction& /*unused*/) { return std::string("save and reload"); },
      [](const SaveReloadAction& /*unused*/) { return None(); },
      [](const SaveReloadAction& /*unused*/, StepScene& scene) {
        // The order matters: BeginScript goes out after the reload, so it reaches the scripts as
        // they stand in the reloaded state.
        scene.engine.SaveAndReload();
        scene.beginScripts();
      }));
  return kinds;
}

}  // namespace

const std::vector<StepKind>& StepKinds() {
  // Built on the first call and kept until the program ends; the vector is const and never grows,
  // so references and pointers to a row stay valid.
  static const std::vector<StepKind> kinds = MakeStepKinds();
  return kinds;
}

const StepKind& StepKindNamed(const std::string& name) {
  for (const StepKind& kind : StepKinds()) {
    if (name == kind.name) {
      return kind;
    }
  }
  // An unknown name here is a mistake in the calling code, not in a level file, hence an exception
  // instead of a diagnostic.
  throw std::logic_error("no step kind is called " + name);
}

}  // namespace sim
