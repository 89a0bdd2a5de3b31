// Link data matching: the links a walk with data visits, and the one
// FindLinkWithData answers with its record, must be those the model matches,
// for every length (-1, other negatives, 0, within and beyond both texts).
//
// Input: a mode byte (bit 0: no data text; bit 1 + i: link i has no data),
// the length (four bytes, least significant first), the number of visits
// after which the visitor stops (0: never), then the data text and the data
// of each link, each ended by a zero byte. Up to kMaxLinks links, each from
// the walked object to an object of its own, among links that must never be
// visited: another flavor from the walked object, the same flavor from
// another one.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/engine_balance.h"
#include "fuzz/fuzz_failure.h"
#include "fuzz/input_bytes.h"
#include "fuzz/link_data_model.h"
#include "memory_engine/memory_engine.h"
#include "module/script_module.h"
#include "support/links.h"

namespace {

constexpr std::size_t kMaxLinks = 8;
constexpr char kFlavor[] = "ScriptParams";

struct LinkCase {
  std::optional<std::string> text;
  std::int32_t length = 0;
  std::size_t stopAfter = 0;
  std::vector<std::optional<std::string>> linkData;
};

LinkCase ReadCase(InputBytes& input) {
  LinkCase c;
  const std::uint8_t mode = input.Byte();
  c.length = input.Int32();
  c.stopAfter = input.Byte();
  std::string text = input.TextUpTo(0);
  if ((mode & 1U) == 0) {
    c.text = std::move(text);
  }
  for (std::size_t i = 0; i < kMaxLinks && !input.AtEnd(); ++i) {
    std::string data = input.TextUpTo(0);
    const bool none = i < 7 && (mode & (2U << i)) != 0;
    c.linkData.push_back(none ? std::nullopt : std::optional<std::string>(std::move(data)));
  }
  return c;
}

struct Visit {
  LinkId id;
  ObjectId dest;
};

struct Visits {
  std::vector<Visit> seen;
  std::size_t stopAfter;
};

std::int32_t RecordVisit(ILinkSrv* /*links*/, ILinkCursor* cursor, void* context, std::intptr_t /*extra*/) {
  auto* visits = static_cast<Visits*>(context);
  sLinkRecord record{};
  cursor->CurrentLink(&record);
  visits->seen.push_back({cursor->CurrentId(), record.dest});
  return visits->seen.size() == visits->stopAfter ? 0 : 1;
}

std::string Describe(const std::vector<Visit>& visits) {
  std::string text;
  for (const Visit& visit : visits) {
    text += " " + std::to_string(visit.id);
  }
  return text.empty() ? " none" : text;
}

void RequireSameVisits(const char* walk, const std::vector<Visit>& visited, std::int32_t count,
                       const std::vector<Visit>& expected) {
  const bool same = visited.size() == expected.size() &&
                    std::equal(visited.begin(), visited.end(), expected.begin(),
                               [](const Visit& a, const Visit& b) { return a.id == b.id && a.dest == b.dest; });
  if (!same || count != static_cast<std::int32_t>(expected.size())) {
    FuzzFailure(std::string(walk) + " visited" + Describe(visited) + " and counted " + std::to_string(count) +
                ", the model matches" + Describe(expected));
  }
}

// The objects, kept from one input to the next; each input's links go again.
struct LinkWorld {
  memory_engine::Engine engine{&ScriptModuleInit};
  const ObjectId walked = engine.CreateObject("walked");
  const ObjectId elsewhere = engine.CreateObject("elsewhere");
  std::array<ObjectId, kMaxLinks> dests{};

  LinkWorld() {
    for (ObjectId& dest : dests) {
      dest = engine.CreateObject();
    }
  }
};

}  // namespace

// Link ids are never reused, so the engine's link table grows with every
// input: a fresh world every so many inputs keeps a long run's memory bounded.
constexpr int kInputsPerWorld = 10000;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::unique_ptr<LinkWorld> kept;
  static int inputs = 0;
  if (inputs++ % kInputsPerWorld == 0) {
    kept = std::make_unique<LinkWorld>();
  }
  LinkWorld& world = *kept;
  memory_engine::Engine& engine = world.engine;
  InputBytes input(data, size);
  const LinkCase c = ReadCase(input);

  std::vector<LinkId> made;
  std::vector<Visit> ofFlavor;  // the links the model matches, in id order
  std::vector<Visit> ofAnyFlavor;
  for (std::size_t i = 0; i < c.linkData.size(); ++i) {
    const auto& linkData = c.linkData[i];
    const ObjectId dest = world.dests[i];
    made.push_back(engine.CreateLink(kFlavor, world.elsewhere, dest, linkData));
    const LinkId other = engine.CreateLink("ControlDevice", world.walked, dest, linkData);
    const LinkId link = engine.CreateLink(kFlavor, world.walked, dest, linkData);
    made.insert(made.end(), {other, link});
    if (ModelLinkDataMatches(c.text, c.length, linkData)) {
      ofAnyFlavor.push_back({other, dest});
      ofAnyFlavor.push_back({link, dest});
      ofFlavor.push_back({link, dest});
    }
  }

  // An exact block, so that reading past the text's end is seen.
  std::unique_ptr<char[]> text;
  if (c.text) {
    text = std::make_unique<char[]>(c.text->size() + 1);
    std::memcpy(text.get(), c.text->c_str(), c.text->size() + 1);
  }

  // Without a match the record stays as it was preset.
  constexpr ObjectId kUntouched = -7;
  const LinkId lastId = ofFlavor.empty() ? 0 : ofFlavor.back().id;
  const ObjectId expectedSource = ofFlavor.empty() ? kUntouched : world.walked;
  const ObjectId expectedDest = ofFlavor.empty() ? kUntouched : ofFlavor.back().dest;
  sLinkRecord record{kUntouched, kUntouched, 0, {}};
  const LinkId found = FindLinkWithData(kFlavor, world.walked, 0, &record, text.get(), c.length);
  if (found != lastId || record.source != expectedSource || record.dest != expectedDest) {
    FuzzFailure("FindLinkWithData answered link " + std::to_string(found) + " from " + std::to_string(record.source) +
                " to " + std::to_string(record.dest) + ", the model link " + std::to_string(lastId) + " from " +
                std::to_string(expectedSource) + " to " + std::to_string(expectedDest));
  }
  RequireBalanced(engine, "FindLinkWithData");

  const struct {
    const char* flavor;
    const std::vector<Visit>& matching;
  } walks[] = {{kFlavor, ofFlavor}, {nullptr, ofAnyFlavor}};
  for (const auto& [flavor, matching] : walks) {
    std::vector<Visit> expected = matching;
    if (c.stopAfter != 0 && expected.size() > c.stopAfter) {
      expected.resize(c.stopAfter);
    }
    Visits visits{{}, c.stopAfter};
    const std::int32_t count =
        ForEachLinkWithData(flavor, world.walked, 0, text.get(), c.length, &RecordVisit, &visits, 0);
    RequireSameVisits(flavor != nullptr ? "ForEachLinkWithData" : "ForEachLinkWithData of any flavor", visits.seen,
                      count, expected);
    RequireBalanced(engine, "ForEachLinkWithData");
  }
  for (const LinkId link : made) {
    engine.DestroyLink(link);
  }
  engine.ClearEffects();
  engine.ClearCalls();
  return 0;
}
