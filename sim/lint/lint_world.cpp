// The level as the lint sees it: objects, metaproperties, quest variables and links, found as the engine finds them.
#include "sim/lint/lint_world.h"

#include "sim/lint/lint_note.h"
#include "sim/lint/lint_text.h"

namespace sim {

// Both members are references, so the level and the names it points to must outlive this object;
// `level.names` must not be null, since it is dereferenced here.
World::World(const Level& level) : level(level), levelNames(*level.names) {}

const ObjectDecl* World::Object(const std::string& name) const { return levelNames.Object(level, name); }

// A name known as another kind, such as an object, gives false just like an unknown one.
bool World::HasMetaproperty(const std::string& name) const {
  const LevelName* found = levelNames.Find(name);
  return found != nullptr && found->kind == NameKind::Metaproperty;
}

// The first declaration with a matching name wins, and the pointer leads into `level.quest`.
const QuestVarDecl* World::QuestVar(const std::string& name) const {
  for (const QuestVarDecl& var : level.quest) {
    if (SameName(var.name.value, name)) {
      return &var;
    }
  }
  return nullptr;
}

std::vector<std::string> World::QuestNames() const {
  std::vector<std::string> names;
  for (const QuestVarDecl& var : level.quest) {
    names.push_back(var.name.value);
  }
  return names;
}

// Steps with other actions are skipped. A variable set by two steps appears twice, each time with
// its own step.
std::vector<World::QuestSetting> World::QuestSettings() const {
  std::vector<QuestSetting> settings;
  for (const Step& step : level.steps) {
    if (const auto* quest = std::get_if<QuestAction>(&step.action)) {
      for (const QuestVarDecl& var : quest->vars) {
        settings.push_back({&step, &var});
      }
    }
  }
  return settings;
}

bool World::NoteReads(const std::string& name) const {
  for (const ObjectDecl& object : level.objects) {
    if (!object.note) {
      continue;
    }
    const Note note(*object.note, level.source);
    for (const sNoteEntry& entry : note.Entries()) {
      const sNoteValue value = note.Value(entry);
      // The value's text still starts with its marker, so the name is cut from position 1: "$goal"
      // with length 4 gives "goal". A marker with no name after it has length 0 and matches
      // nothing.
      if (value.isQuestVar && value.questNameLength > 0 &&
          SameName(note.ValueText(entry).substr(1, value.questNameLength), name)) {
        return true;
      }
    }
  }
  return false;
}

std::vector<const LinkDecl*> World::LinksOf(const ObjectDecl& object, const LinkUse& use) const {
  const ObjectDecl* player = Object("Player");
  const LevelName* end = nullptr;  // the name the links start or end at
  switch (use.direction) {
    case LinkDirection::FromThis:
    case LinkDirection::ToThis:
    case LinkDirection::FromMarkedToThis:
      end = levelNames.Find(object.name.value);
      break;
    case LinkDirection::FromPlayer:
      end = player != nullptr ? levelNames.Find(player->name.value) : nullptr;
      break;
    case LinkDirection::FromPlayerArchetype:
      // Without a player, or with one that has no archetype, `end` stays null and the result is
      // empty.
      end = player != nullptr && player->archetype ? levelNames.Find(player->archetype->value) : nullptr;
      break;
  }
  std::vector<const LinkDecl*> found;
  if (end == nullptr) {
    return found;
  }
  const bool toThis = use.direction == LinkDirection::ToThis || use.direction == LinkDirection::FromMarkedToThis;
  for (const std::size_t at : toThis ? end->linksTo : end->linksFrom) {
    const LinkDecl* link = &level.links[at];
    // An empty flavor or data in `use` accepts any link; when data is asked for, a link without
    // data is passed over.
    if (!use.flavor.empty() && !SameName(link->flavor.value, use.flavor)) {
      continue;
    }
    if (!use.data.empty() && !(link->data && SameName(link->data->value, use.data))) {
      continue;
    }
    // A link from the object to itself is dropped here, though `ToThis` would keep it.
    if (use.direction == LinkDirection::FromMarkedToThis && SameName(link->from.value, object.name.value)) {
      continue;
    }
    found.push_back(link);
  }
  return found;
}

}  // namespace sim
