/*
 * Keeps containment as "Contains" links running from container to item, with no second record to
 * hold in step. The link is changed before the item gets its "Contained" message, so a handler
 * that asks already sees the new state. Moving an item between containers is a full leave followed
 * by an enter.
 */
#include "memory_engine/core.h"

namespace memory_engine {

namespace {

constexpr char kContains[] = "Contains";

// What the item receives when it enters or leaves a container.
Message ContainedMessage(ObjectId item, std::int32_t event, ObjectId container) {
  Message contained;
  contained.name = "Contained";
  contained.to = item;
  contained.event = event;
  contained.container = container;
  return contained;
}

}  // namespace

std::vector<ObjectId> Core::Contents(ObjectId container) const {
  std::vector<ObjectId> items;
  if (container == 0) {
    // An end of 0 matches any object in a link query, so without this test the contents of all
    // containers would come back.
    return items;
  }
  for (const LinkId id : links.Matching(links.FlavorId(kContains), container, 0)) {
    items.push_back(links.Find(id)->dest);
  }
  return items;
}

ObjectId Core::ContainerOf(ObjectId item) const {
  if (item == 0) {
    return 0;
  }
  const auto found = links.Matching(links.FlavorId(kContains), 0, item);
  return found.empty() ? 0 : links.Find(found.front())->source;
}

void Core::PutInto(ObjectId item, ObjectId container) {
  const ObjectId current = ContainerOf(item);
  // Putting an item where it already is sends no messages.
  if (item == 0 || container == 0 || current == container) {
    return;
  }
  if (current != 0) {
    TakeOut(item, current);
  }
  CreateLink(links.FlavorId(kContains), container, item, std::nullopt);
  Post(ContainedMessage(item, kContainedEnter, container));
}

void Core::TakeOut(ObjectId item, ObjectId container) {
  const ObjectId current = ContainerOf(item);
  // A container of 0 means whichever one holds the item; any other must be the current holder.
  if (current == 0 || (container != 0 && container != current)) {
    return;
  }
  for (const LinkId id : links.Matching(links.FlavorId(kContains), current, item)) {
    DestroyLink(id);
  }
  Post(ContainedMessage(item, kContainedLeave, current));
}

void Core::TransferContents(ObjectId from, ObjectId to) {
  if (from == to) {
    return;
  }
  // Contents returns its own list, so the moves can destroy links while the loop runs.
  for (const ObjectId item : Contents(from)) {
    PutInto(item, to);
  }
}

}  // namespace memory_engine
