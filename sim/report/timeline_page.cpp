#include "sim/report/timeline_page.h"

#include <set>

#include "sim/report/json_lines.h"
#include "sim/report/timeline_template.h"  // generated from sim/report/html/

namespace sim {

// JSON inside a <script> element ends at the first "</script", and "<!--"
// changes how the browser reads it. Only strings of JSON hold a "<"; written
// as \u003c it reads back the same.
void WriteScriptSafe(const std::string& json, std::ostream& out) {
  std::size_t from = 0;
  for (std::size_t at = json.find('<'); at != std::string::npos; at = json.find('<', from)) {
    out.write(json.data() + from, static_cast<std::streamsize>(at - from));
    out << "\\u003c";
    from = at + 1;
  }
  out.write(json.data() + from, static_cast<std::streamsize>(json.size() - from));
}

namespace {

using nlohmann::ordered_json;

// What the trace does not hold: every named thing with its id and kind, the
// scripts on each object and its archetype, by which the page folds lanes.
ordered_json LevelJson(const std::string& file, const Level& level, const RunResult& result) {
  std::set<ObjectId> metaproperties;
  for (const MetapropertyDecl& metaproperty : level.metaproperties) {
    metaproperties.insert(result.names.IdOf(metaproperty.name.value));
  }
  ordered_json objects = ordered_json::array();
  for (const ObjectDecl& object : level.objects) {
    ordered_json scripts = ordered_json::array();
    for (const auto& script : object.scripts) {
      scripts.push_back(script.value);
    }
    objects.push_back({{"id", result.names.IdOf(object.name.value)},
                       {"name", object.name.value},
                       {"kind", "object"},
                       {"scripts", std::move(scripts)}});
    if (object.archetype) {
      objects.back()["archetype"] = object.archetype->value;
    }
    for (const auto& name : object.metaproperties) {
      metaproperties.insert(result.names.IdOf(name.value));
    }
  }
  // Archetypes and metaproperties have negative ids; objects positive.
  for (const auto& [id, name] : result.names.All()) {
    if (id < 0) {
      objects.push_back({{"id", id},
                         {"name", name},
                         {"kind", metaproperties.count(id) != 0 ? "metaproperty" : "archetype"},
                         {"scripts", ordered_json::array()}});
    }
  }
  return {{"file", file}, {"objects", std::move(objects)}};
}

}  // namespace

void WriteTimelinePage(const std::string& file, const Level& level, const RunResult& result, std::ostream& out) {
  out << timeline_template::kHead;
  out << "<script type=\"application/json\" id=\"tolvane-level\">";
  WriteScriptSafe(LevelJson(file, level, result).dump(-1, ' ', false, ordered_json::error_handler_t::replace), out);
  out << "</script>\n";
  // The --json lines, one array element per line.
  out << "<script type=\"application/json\" id=\"tolvane-trace\">[\n";
  const std::vector<std::string> lines = JsonLines(file, result);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    WriteScriptSafe(lines[i], out);
    out << (i + 1 < lines.size() ? ",\n" : "\n");
  }
  out << "]</script>\n";
  out << timeline_template::kTail;
}

}  // namespace sim
