// Walking, matching and relaying along an object's links.
#pragma once

#include <cstdint>

#include "engine/services.h"
#include "framework/value.h"

// Visits one link. The service and cursor are lent for the call only.
// Answers nonzero to go on with the next link, 0 to stop the walk.
using LinkVisitor = std::int32_t (*)(ILinkSrv* links, ILinkCursor* cursor, void* context, std::intptr_t extra);

// Every link of the flavor (null: any) between the objects (0: any);
// answers the number of links visited, a link that stopped the walk included.
std::int32_t ForEachLink(const char* flavor, ObjectId from, ObjectId to, LinkVisitor visitor, void* context,
                         std::intptr_t extra);

// Only the links whose data matches: with a text, its first dataLength bytes
// compared without regard to case (-1: the whole text); without one, links
// with no data or empty data.
std::int32_t ForEachLinkWithData(const char* flavor, ObjectId from, ObjectId to, const char* data,
                                 std::int32_t dataLength, LinkVisitor visitor, void* context, std::intptr_t extra);

// The id of the last matching link, 0 when none; its record goes to record.
LinkId FindLinkWithData(const char* flavor, ObjectId from, ObjectId to, sLinkRecord* record, const char* data,
                        std::int32_t dataLength);

// The destination of one link of the flavor from the object, 0 when none.
ObjectId GetFirstLinkDest(const char* flavor, ObjectId from, ObjectId* source);

// Sends the message with the value as data from the object along every
// "ControlDevice" link that starts at it.
std::int32_t SendToControlDevices(const char* message, ObjectId from, const cScrValue& data);

// The same with an integer as data.
std::int32_t RelayToControlDevices(const char* message, ObjectId from, std::int32_t data);

// Give or take the metaproperty of that name, only when needed; 0 when
// nothing was done.
std::int32_t AttachMetapropertyByName(const char* name, ObjectId object);
std::int32_t DetachMetapropertyByName(const char* name, ObjectId object);
