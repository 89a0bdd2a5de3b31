// The engine services that scripts and the support library call. Positions
// count QueryInterface as 0; out arguments are preset by the caller.
#pragma once

#include "engine/com.h"
#include "engine/interface_ids.h"

// Passed by pointer throughout this header, so its layout is needed only where a value is built or
// read.
struct cScrValue;

using ObjectId = std::int32_t;
using LinkId = std::int32_t;

// The engine's description of one link. The engine may fill more than the
// three fields; the module reserves 16 bytes for it.
struct sLinkRecord {
  ObjectId source;
  ObjectId dest;
  // Narrower than the 32-bit flavor the link calls take. Widening keeps the sign, so -5 read here
  // is passed on as -5.
  std::int16_t flavor;
  // The named fields take 4 + 4 + 2 = 10 bytes, and these 6 bring the record to 16. Without them
  // the engine could write past the end of a caller's record.
  std::uint8_t reserved[6];
};
static_assert(sizeof(sLinkRecord) == 16, "the module reserves 16 bytes for a link record");

// A walk over the links that ListLinks found. Test AtEnd before reading the current link, then
// call Advance; an empty list is at its end from the start.
struct ILinkCursor : IUnknown {
  virtual std::int32_t COM_CALL AtEnd() = 0;                      // 3: nonzero past the end
  virtual HRESULT COM_CALL CurrentLink(sLinkRecord* record) = 0;  // 4
  virtual LinkId COM_CALL CurrentId() = 0;                        // 5
  // The pointer is untyped, so the reader must know from the link's flavor what it points to, and
  // must test for null first.
  virtual const void* COM_CALL CurrentData() = 0;                 // 6: data, or null
  virtual HRESULT COM_CALL Advance() = 0;                         // 7

protected:
  // Protected and not virtual: deleting through the interface does not compile, so a holder gives
  // its reference back with Release. A virtual destructor would also add to the table of functions
  // and shift derived positions.
  ~ILinkCursor() = default;
};

// QueryInterface, AddRef and Release take positions 0 to 2, so an interface's own operations begin
// at 3.
struct ILinkSrv : IUnknown {
  // Declaration order sets the position; the number only makes the placeholder's name unique.
  // Removing or adding one would make each later call reach a different engine function.
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual HRESULT COM_CALL CreateLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) = 0;  // 5
  virtual HRESULT COM_CALL DestroyLink(LinkId link) = 0;                                                  // 6
  ENGINE_RESERVED_SLOT(7)
  // 8: 0 for flavor, from or to means any.
  virtual HRESULT COM_CALL ListLinks(ILinkCursor** out, std::int32_t flavor, ObjectId from, ObjectId to) = 0;
  // Gives a single link id, so a caller that must visit several matching links needs ListLinks.
  virtual HRESULT COM_CALL FindLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) = 0;  // 9
  ENGINE_RESERVED_SLOT(10)
  // 11: sends the message from the object along every link of the flavor.
  virtual std::int32_t COM_CALL SendAlongLinks(const ObjectId* from, const char* message, std::int32_t flavor,
                                               const cScrValue* data) = 0;

protected:
  ~ILinkSrv() = default;
};

// FlavorId turns a relation's name into the number that ILinkSrv's operations take, and ReadLink
// goes from a link's id to its ends and flavor without a cursor.
struct ILinkToolsSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual std::int32_t COM_CALL FlavorId(const char* name) = 0;  // 5
  ENGINE_RESERVED_SLOT(6)
  virtual HRESULT COM_CALL ReadLink(LinkId link, sLinkRecord* out) = 0;  // 7

protected:
  ~ILinkToolsSrv() = default;
};

struct IObjectSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  ENGINE_RESERVED_SLOT(7)
  ENGINE_RESERVED_SLOT(8)
  ENGINE_RESERVED_SLOT(9)
  ENGINE_RESERVED_SLOT(10)
  ENGINE_RESERVED_SLOT(11)
  virtual HRESULT COM_CALL FindNamed(ObjectId* out, const char* name) = 0;                                   // 12
  virtual HRESULT COM_CALL AttachMetaproperty(ObjectId object, ObjectId metaproperty) = 0;                   // 13
  virtual HRESULT COM_CALL DetachMetaproperty(ObjectId object, ObjectId metaproperty) = 0;                   // 14
  // The yes or no arrives through out, apart from the result code. S_OK is 0, so testing the
  // returned value as a truth value would read success as false.
  virtual HRESULT COM_CALL TestMetaproperty(std::int32_t* out, ObjectId object, ObjectId metaproperty) = 0;  // 15
  // Answers through out in the same way as TestMetaproperty.
  virtual HRESULT COM_CALL DescendsFrom(std::int32_t* out, ObjectId object, ObjectId archetype) = 0;         // 16

protected:
  ~IObjectSrv() = default;
};

struct IPropertySrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  // 5: writes the property's value into out; field is null for the whole value.
  virtual HRESULT COM_CALL ReadProperty(cScrValue* out, ObjectId object, const char* property, const char* field) = 0;
  // Keeps WriteProperty at 7, two places after ReadProperty at 5.
  ENGINE_RESERVED_SLOT(6)
  virtual HRESULT COM_CALL WriteProperty(ObjectId object, const char* property, const cScrValue* value) = 0;  // 7
  ENGINE_RESERVED_SLOT(8)
  ENGINE_RESERVED_SLOT(9)
  ENGINE_RESERVED_SLOT(10)
  ENGINE_RESERVED_SLOT(11)
  virtual std::int32_t COM_CALL HasProperty(ObjectId object, const char* property) = 0;  // 12

protected:
  ~IPropertySrv() = default;
};

struct IQuestSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  ENGINE_RESERVED_SLOT(7)
  virtual std::int32_t COM_CALL ReadQuestVar(const char* name) = 0;  // 8
  // ReadQuestVar returns a plain integer with no result code beside it, so this separate question
  // tells a missing variable from one that holds the same number.
  virtual std::int32_t COM_CALL HasQuestVar(const char* name) = 0;   // 9

protected:
  ~IQuestSrv() = default;
};

// The two draws treat their upper bound differently: DrawRandomInt(1, 6) has six outcomes, 6 among
// them, while DrawRandomReal stays below 1.
struct IDataSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  ENGINE_RESERVED_SLOT(7)
  virtual std::int32_t COM_CALL DrawRandomInt(std::int32_t low, std::int32_t high) = 0;  // 8: both bounds included
  virtual float COM_CALL DrawRandomReal() = 0;                                           // 9: in [0, 1)

protected:
  ~IDataSrv() = default;
};

// TestLocked takes the address of a variable holding the object's id, whereas ReadDoorState takes
// the id itself.
struct ILockSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual std::int32_t COM_CALL TestLocked(const ObjectId* object) = 0;  // 5

protected:
  ~ILockSrv() = default;
};

struct IDoorSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  virtual std::int32_t COM_CALL ReadDoorState(ObjectId door) = 0;  // 7: 0 when closed

protected:
  ~IDoorSrv() = default;
};

// Objects, kinds and flags are all 32-bit integers here, so swapped arguments compile without
// complaint. The item comes before its container, and the source of a transfer before its
// destination.
struct IContainSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual HRESULT COM_CALL PutInto(ObjectId item, ObjectId container, std::int32_t kind, std::int32_t flag) = 0;  // 5
  virtual HRESULT COM_CALL TakeOut(ObjectId item, ObjectId container) = 0;                                        // 6
  virtual HRESULT COM_CALL TransferContents(ObjectId from, ObjectId to, std::int32_t flag) = 0;                   // 7

protected:
  ~IContainSrv() = default;
};

struct ICameraSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual HRESULT COM_CALL AttachToObject(ObjectId object) = 0;  // 5
  ENGINE_RESERVED_SLOT(6)
  virtual HRESULT COM_CALL ReturnToObject(ObjectId object) = 0;  // 7

protected:
  ~ICameraSrv() = default;
};

// Obtained with QueryInterface on the script manager, not with QueryService.
struct ITraitManager : IUnknown {
  // Three placeholders, for 3 to 5, put ArchetypeOf at 6. It returns the id directly, so 0 is its
  // only sign that there is none.
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  virtual ObjectId COM_CALL ArchetypeOf(ObjectId object) = 0;  // 6: 0 when none

protected:
  ~ITraitManager() = default;
};

// Texts cross as the address of a variable holding the text pointer, as in IDebugPrintSrv::Print,
// so a caller needs a named pointer variable. StartSchemaSound takes its schema as an object id,
// but StopSounds takes it by name.
struct ISoundScrSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  ENGINE_RESERVED_SLOT(5)
  ENGINE_RESERVED_SLOT(6)
  ENGINE_RESERVED_SLOT(7)
  ENGINE_RESERVED_SLOT(8)
  ENGINE_RESERVED_SLOT(9)
  ENGINE_RESERVED_SLOT(10)
  ENGINE_RESERVED_SLOT(11)
  virtual HRESULT COM_CALL StartSchemaSound(std::int32_t* result, ObjectId object, ObjectId schema,
                                            std::int32_t zero) = 0;  // 12
  // On 32-bit Windows the callee removes the arguments from the stack, so the trailing zeros must
  // be declared and passed too: one missing would leave the stack unbalanced after the call.
  virtual HRESULT COM_CALL StartTaggedSound(std::int32_t* result, ObjectId object, const char* const* tags,
                                            ObjectId source, std::int32_t zero1, std::int32_t zero2,
                                            std::int32_t zero3) = 0;  // 13
  ENGINE_RESERVED_SLOT(14)
  ENGINE_RESERVED_SLOT(15)
  virtual HRESULT COM_CALL StopSounds(std::int32_t* result, ObjectId object, const char* const* schemaName,
                                      std::int32_t zero) = 0;  // 16

protected:
  ~ISoundScrSrv() = default;
};

struct IDarkPowerupsSrv : IUnknown {
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual HRESULT COM_CALL FlashFromObject(ObjectId object) = 0;  // 5

protected:
  ~IDarkPowerupsSrv() = default;
};

struct IPGroupSrv : IUnknown {
  // As in the interfaces above, 3 and 4 are held so that the one operation used sits at 5.
  ENGINE_RESERVED_SLOT(3)
  ENGINE_RESERVED_SLOT(4)
  virtual HRESULT COM_CALL SetParticlesActive(ObjectId group, std::int32_t on) = 0;  // 5

protected:
  ~IPGroupSrv() = default;
};
