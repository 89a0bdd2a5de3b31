/*
 * Creates, destroys and follows links for the core, and logs creation and destruction while the
 * effect log is on. Queries give a list of link ids, with 0 for an end meaning any object, and
 * each id is then looked up for its record.
 */
#include "memory_engine/core.h"
#include "memory_engine/link_cursor.h"

namespace memory_engine {

LinkInfo Core::InfoOf(const StoredLink& link) const {
  return LinkInfo{link.id, link.flavor, links.FlavorName(link.flavor), link.source, link.dest, link.data};
}

LinkId Core::CreateLink(std::int32_t flavor, ObjectId from, ObjectId to, std::optional<std::string> data) {
  // An unknown flavor or a missing end makes no link and logs nothing; the answer 0 tells the
  // caller so.
  if (!links.KnownFlavor(flavor) || from == 0 || to == 0) {
    return 0;
  }
  const LinkId id = links.Create(flavor, from, to, data);
  if (effects.On()) {
    effects.Add(LinkCreated{{id, links.FlavorName(flavor), from, to, std::move(data)}});
  }
  return id;
}

bool Core::DestroyLink(LinkId link) {
  // The table hands back the removed record because the log entry needs its ends, flavor and data
  // after the link is gone.
  const auto removed = links.Destroy(link);
  if (!removed) {
    return false;
  }
  if (effects.On()) {
    effects.Add(
        LinkDestroyed{{removed->id, links.FlavorName(removed->flavor), removed->source, removed->dest, removed->data}});
  }
  return true;
}

ILinkCursor* Core::OpenCursor(std::int32_t flavor, ObjectId from, ObjectId to) {
  // The cursor gets copies of the links, so one destroyed during the walk does not leave it with a
  // dangling pointer.
  std::vector<StoredLink> snapshot;
  for (const LinkId id : links.Matching(flavor, from, to)) {
    snapshot.push_back(*links.Find(id));
  }
  return new LinkCursor(*this, std::move(snapshot));
}

std::int32_t Core::SendAlongLinks(ObjectId from, const char* message, std::int32_t flavor, const Value& data) {
  std::int32_t sent = 0;
  for (const LinkId id : links.Matching(flavor, from, 0)) {
    // A receiver may destroy links further down the list.
    const StoredLink* link = links.Find(id);
    if (link == nullptr) {
      continue;
    }
    Message relayed;
    relayed.name = message != nullptr ? message : "";
    relayed.from = from;
    relayed.to = link->dest;
    relayed.data1 = data;
    Post(relayed);
    // Only links still present when reached are counted: if the first of three receivers destroys
    // the second link, the answer is 2.
    ++sent;
  }
  return sent;
}

ObjectId Core::FlashInForce(ObjectId object) const {
  const ObjectId archetype = world.ArchetypeOf(object);
  const auto found = links.Matching(links.FlavorId("RenderFlash"), archetype, 0);
  // With archetype 0 the query above matches links from any source, so its result must be dropped.
  return archetype == 0 || found.empty() ? 0 : links.Find(found.front())->dest;
}

}  // namespace memory_engine
