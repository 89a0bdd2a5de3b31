// The engine's services as the module reaches them, each its own counted
// object. Every operation is recorded in the call log; what it changes goes
// through the engine core.
#pragma once

#include "engine/interface_ids.h"
#include "engine/script_host.h"
#include "engine/services.h"
#include "memory_engine/counted_object.h"

namespace memory_engine {

// Takes the identifier and the name from ServiceTraits<I>, so a service class needs just the
// inherited constructor and its overrides. A new service interface needs its ServiceTraits to
// supply both iid and name before this compiles.
template <class I>
class EngineService : public ServiceObject<I> {
public:
  explicit EngineService(Core& core) : ServiceObject<I>(core, ServiceTraits<I>::iid, ServiceTraits<I>::name) {}
};

// New ids and cursors come back through out, which leaves the return value free for the result
// code. A caller has to check that code before it uses out.
class LinkService final : public EngineService<ILinkSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL CreateLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) override;
  HRESULT COM_CALL DestroyLink(LinkId link) override;
  // Answers with a cursor object to step through, not with a list of links.
  HRESULT COM_CALL ListLinks(ILinkCursor** out, std::int32_t flavor, ObjectId from, ObjectId to) override;
  HRESULT COM_CALL FindLink(LinkId* out, std::int32_t flavor, ObjectId from, ObjectId to) override;
  // Unlike the other methods of this class, it takes the source id by pointer and returns a plain
  // integer, not an HRESULT.
  std::int32_t COM_CALL SendAlongLinks(const ObjectId* from, const char* message, std::int32_t flavor,
                                       const cScrValue* data) override;
};

class LinkToolsService final : public EngineService<ILinkToolsSrv> {
public:
  using EngineService::EngineService;
  std::int32_t COM_CALL FlavorId(const char* name) override;
  // The out parameter comes last here, whereas the link and object methods that have one put it
  // first.
  HRESULT COM_CALL ReadLink(LinkId link, sLinkRecord* out) override;
};

class ObjectService final : public EngineService<IObjectSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL FindNamed(ObjectId* out, const char* name) override;
  HRESULT COM_CALL AttachMetaproperty(ObjectId object, ObjectId metaproperty) override;
  HRESULT COM_CALL DetachMetaproperty(ObjectId object, ObjectId metaproperty) override;
  // The answer is in out; the return value only tells how the call went. S_OK is 0, so reading the
  // return value as the answer would turn success into "no".
  HRESULT COM_CALL TestMetaproperty(std::int32_t* out, ObjectId object, ObjectId metaproperty) override;
  HRESULT COM_CALL DescendsFrom(std::int32_t* out, ObjectId object, ObjectId archetype) override;
};

// Two ways of answering: reads and writes return a result code, while HasProperty returns its 1 or
// 0 directly.
class PropertyService final : public EngineService<IPropertySrv> {
public:
  using EngineService::EngineService;
  // The caller hands in out preset to empty or zero. When the property is missing the call fails
  // and out keeps that preset.
  HRESULT COM_CALL ReadProperty(cScrValue* out, ObjectId object, const char* property, const char* field) override;
  HRESULT COM_CALL WriteProperty(ObjectId object, const char* property, const cScrValue* value) override;
  std::int32_t COM_CALL HasProperty(ObjectId object, const char* property) override;
};

// Variables belong to a name alone, with no object involved. Neither method can report a failure,
// as the whole return value is the answer.
class QuestService final : public EngineService<IQuestSrv> {
public:
  using EngineService::EngineService;
  std::int32_t COM_CALL ReadQuestVar(const char* name) override;
  std::int32_t COM_CALL HasQuestVar(const char* name) override;
};

class DataService final : public EngineService<IDataSrv> {
public:
  using EngineService::EngineService;
  std::int32_t COM_CALL DrawRandomInt(std::int32_t low, std::int32_t high) override;
  float COM_CALL DrawRandomReal() override;
};

class LockService final : public EngineService<ILockSrv> {
public:
  using EngineService::EngineService;
  // Takes the address of the id, where ReadDoorState takes the id itself.
  std::int32_t COM_CALL TestLocked(const ObjectId* object) override;
};

class DoorService final : public EngineService<IDoorSrv> {
public:
  using EngineService::EngineService;
  // Passes on the world's number for the door unchanged.
  std::int32_t COM_CALL ReadDoorState(ObjectId door) override;
};

// No method here has an out parameter, so the result code is all a caller gets back.
class ContainService final : public EngineService<IContainSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL PutInto(ObjectId item, ObjectId container, std::int32_t kind, std::int32_t flag) override;
  HRESULT COM_CALL TakeOut(ObjectId item, ObjectId container) override;
  HRESULT COM_CALL TransferContents(ObjectId from, ObjectId to, std::int32_t flag) override;
};

class CameraService final : public EngineService<ICameraSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL AttachToObject(ObjectId object) override;
  HRESULT COM_CALL ReturnToObject(ObjectId object) override;
};

class TraitManager final : public EngineService<ITraitManager> {
public:
  using EngineService::EngineService;
  // Returns the id itself with no result code beside it, so only the id's value can tell a caller
  // that there is none.
  ObjectId COM_CALL ArchetypeOf(ObjectId object) override;
};

class SoundService final : public EngineService<ISoundScrSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL StartSchemaSound(std::int32_t* result, ObjectId object, ObjectId schema, std::int32_t zero) override;
  // The tags come through one more pointer than a plain C string: *tags is the text. StopSounds
  // takes its schema name the same way.
  HRESULT COM_CALL StartTaggedSound(std::int32_t* result, ObjectId object, const char* const* tags, ObjectId source,
                                    std::int32_t zero1, std::int32_t zero2, std::int32_t zero3) override;
  HRESULT COM_CALL StopSounds(std::int32_t* result, ObjectId object, const char* const* schemaName,
                              std::int32_t zero) override;
};

class PowerupsService final : public EngineService<IDarkPowerupsSrv> {
public:
  using EngineService::EngineService;
  HRESULT COM_CALL FlashFromObject(ObjectId object) override;
};

class ParticleService final : public EngineService<IPGroupSrv> {
public:
  using EngineService::EngineService;
  // The switch is a 32-bit integer; no signature in these services uses bool.
  HRESULT COM_CALL SetParticlesActive(ObjectId group, std::int32_t on) override;
};

class DebugPrintService final : public EngineService<IDebugPrintSrv> {
public:
  using EngineService::EngineService;
  // The count is fixed: a call passes eight arguments however few texts it has, each as a pointer
  // to a C string pointer.
  HRESULT COM_CALL Print(const char* const* p1, const char* const* p2, const char* const* p3, const char* const* p4,
                         const char* const* p5, const char* const* p6, const char* const* p7,
                         const char* const* p8) override;
};

}  // namespace memory_engine
