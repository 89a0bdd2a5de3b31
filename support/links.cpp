#include "support/links.h"

#include <cstring>

#include "engine/ascii_case.h"
#include "engine/com_ptr.h"
#include "engine/script_host.h"
#include "framework/engine_pointers.h"
#include "framework/service_ref.h"
#include "framework/value.h"

namespace {

// The services and cursor of one walk over the links that match a flavor
// name (null: any) and two ends (0: any). Members are released in reverse:
// the cursor, then the link tools, then the link service.
class cLinkQuery {
public:
  cLinkQuery(const char* flavor, ObjectId from, ObjectId to) : links(g_pHost), tools(g_pHost) {
    const std::int32_t flavorId = flavor != nullptr ? tools->FlavorId(flavor) : 0;
    links->ListLinks(cursor.out(), flavorId, from, to);
  }

  bool AtEnd() const { return !cursor || cursor->AtEnd() != 0; }
  ILinkSrv* Links() const { return links.get(); }
  ILinkCursor* Cursor() const { return cursor.get(); }

private:
  cServiceRef<ILinkSrv> links;
  cServiceRef<ILinkToolsSrv> tools;
  ComPtr<ILinkCursor> cursor;
};

// How many bytes of the data text to compare: -1 means the whole text with
// its terminating zero, so that only an equal text matches. No other negative
// length has a meaning of its own; it compares the whole text too rather than
// nothing, which would match any data.
std::int32_t ComparedLength(const char* data, std::int32_t dataLength) {
  if (data != nullptr && dataLength < 0) {
    const std::size_t length = std::strlen(data);
    return length < INT32_MAX ? static_cast<std::int32_t>(length + 1) : INT32_MAX;
  }
  return dataLength;
}

// The first `length` bytes equal without regard to ASCII case. A zero that
// ends both texts ends the comparison: nothing beyond either text is read.
bool DataMatches(const char* data, std::int32_t length, const void* linkData) {
  const auto* theirs = static_cast<const char*>(linkData);
  if (data == nullptr) {
    return theirs == nullptr || *theirs == '\0';
  }
  if (theirs == nullptr) {
    return false;
  }
  for (std::int32_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(data[i]);
    const auto b = static_cast<unsigned char>(theirs[i]);
    if (AsciiLower(a) != AsciiLower(b)) {
      return false;
    }
    if (a == '\0') {
      return true;
    }
  }
  return true;
}

std::int32_t ChangeMetaproperty(const char* name, ObjectId object, bool attach) {
  const cServiceRef<IObjectSrv> objects(g_pHost);
  ObjectId metaproperty = 0;
  objects->FindNamed(&metaproperty, name);
  if (metaproperty == 0) {
    return 0;
  }
  std::int32_t has = 0;
  objects->TestMetaproperty(&has, object, metaproperty);
  if (attach && has == 0) {
    return objects->AttachMetaproperty(object, metaproperty);
  }
  if (!attach && has != 0) {
    return objects->DetachMetaproperty(object, metaproperty);
  }
  return 0;
}

}  // namespace

std::int32_t ForEachLink(const char* flavor, ObjectId from, ObjectId to, LinkVisitor visitor, void* context,
                         std::intptr_t extra) {
  const cLinkQuery query(flavor, from, to);
  std::int32_t count = 0;
  while (!query.AtEnd()) {
    ++count;
    if (visitor(query.Links(), query.Cursor(), context, extra) == 0) {
      break;
    }
    query.Cursor()->Advance();
  }
  return count;
}

std::int32_t ForEachLinkWithData(const char* flavor, ObjectId from, ObjectId to, const char* data,
                                 std::int32_t dataLength, LinkVisitor visitor, void* context, std::intptr_t extra) {
  const std::int32_t length = ComparedLength(data, dataLength);
  const cLinkQuery query(flavor, from, to);
  std::int32_t count = 0;
  while (!query.AtEnd()) {
    if (DataMatches(data, length, query.Cursor()->CurrentData())) {
      ++count;
      if (visitor(query.Links(), query.Cursor(), context, extra) == 0) {
        break;
      }
    }
    query.Cursor()->Advance();
  }
  return count;
}

LinkId FindLinkWithData(const char* flavor, ObjectId from, ObjectId to, sLinkRecord* record, const char* data,
                        std::int32_t dataLength) {
  const std::int32_t length = ComparedLength(data, dataLength);
  const cLinkQuery query(flavor, from, to);
  LinkId found = 0;
  for (; !query.AtEnd(); query.Cursor()->Advance()) {
    if (DataMatches(data, length, query.Cursor()->CurrentData())) {
      found = query.Cursor()->CurrentId();
      if (record != nullptr) {
        query.Cursor()->CurrentLink(record);
      }
    }
  }
  return found;
}

ObjectId GetFirstLinkDest(const char* flavor, ObjectId from, ObjectId* source) {
  const cServiceRef<ILinkSrv> links(g_pHost);
  const cServiceRef<ILinkToolsSrv> tools(g_pHost);
  LinkId link = 0;
  links->FindLink(&link, tools->FlavorId(flavor), from, 0);
  if (link == 0) {
    return 0;
  }
  sLinkRecord record{};
  tools->ReadLink(link, &record);
  if (source != nullptr) {
    *source = record.source;
  }
  return record.dest;
}

std::int32_t SendToControlDevices(const char* message, ObjectId from, const cScrValue& data) {
  const cServiceRef<ILinkSrv> links(g_pHost);
  const cServiceRef<ILinkToolsSrv> tools(g_pHost);
  const ObjectId sender = from;
  const std::int32_t flavor = tools->FlavorId("ControlDevice");
  return links->SendAlongLinks(&sender, message, flavor, &data);
}

std::int32_t RelayToControlDevices(const char* message, ObjectId from, std::int32_t data) {
  return SendToControlDevices(message, from, IntValue(data));
}

std::int32_t AttachMetapropertyByName(const char* name, ObjectId object) {
  return ChangeMetaproperty(name, object, true);
}

std::int32_t DetachMetapropertyByName(const char* name, ObjectId object) {
  return ChangeMetaproperty(name, object, false);
}
