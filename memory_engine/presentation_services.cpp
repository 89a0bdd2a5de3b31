// What the engine would show or play: sounds, camera, flashes, particles and
// debug text. Each is recorded in the effect log with its arguments.
#include <array>
#include <cstddef>
#include <string>

#include "memory_engine/core.h"
#include "memory_engine/text_of.h"

namespace memory_engine {

namespace {

// Tags and names arrive as the address of a text pointer. A null address gives an empty string;
// otherwise the pointer found there goes to TextOf, even if it is null.
std::string TextAt(const char* const* text) { return text != nullptr ? TextOf(*text) : ""; }

}  // namespace

HRESULT COM_CALL SoundService::StartSchemaSound(std::int32_t* result, ObjectId object, ObjectId schema,
                                                std::int32_t zero) {
  // The order is the same in the three sound calls: log the call, check the caller's preset, add
  // the effect, then store 1. The check has to come before the store, which overwrites the value
  // it looks at.
  core.calls.Record("ISoundScrSrv::StartSchemaSound", {object, schema, zero});
  core.ExpectPreset(*result == 0, "ISoundScrSrv::StartSchemaSound");
  core.effects.Add(SchemaSoundStarted{object, schema, zero});
  *result = 1;
  return S_OK;
}

HRESULT COM_CALL SoundService::StartTaggedSound(std::int32_t* result, ObjectId object, const char* const* tags,
                                                ObjectId source, std::int32_t zero1, std::int32_t zero2,
                                                std::int32_t zero3) {
  // The call log takes numbers and texts as two separate lists, so the tags stand apart from the
  // ids and do not appear in their place in the argument order.
  core.calls.Record("ISoundScrSrv::StartTaggedSound", {object, source, zero1, zero2, zero3}, {TextAt(tags)});
  core.ExpectPreset(*result == 0, "ISoundScrSrv::StartTaggedSound");
  // The effect keeps the three trailing numbers as one group, in argument order.
  core.effects.Add(TaggedSoundStarted{object, TextAt(tags), source, {zero1, zero2, zero3}});
  *result = 1;
  return S_OK;
}

HRESULT COM_CALL SoundService::StopSounds(std::int32_t* result, ObjectId object, const char* const* schemaName,
                                          std::int32_t zero) {
  core.calls.Record("ISoundScrSrv::StopSounds", {object, zero}, {TextAt(schemaName)});
  core.ExpectPreset(*result == 0, "ISoundScrSrv::StopSounds");
  // An absent schema name is logged as an empty string, and the call still reports 1.
  core.effects.Add(SoundsStopped{object, TextAt(schemaName), zero});
  *result = 1;
  return S_OK;
}

HRESULT COM_CALL CameraService::AttachToObject(ObjectId object) {
  core.calls.Record("ICameraSrv::AttachToObject", {object});
  // The flash in force is asked for now and stored with the entry, so the log tells what held at
  // the moment of the camera call. A FlashFromObject that comes later does not alter this entry.
  core.effects.Add(CameraCalled{CameraOperation::AttachToObject, object, core.FlashInForce(object)});
  return S_OK;
}

HRESULT COM_CALL CameraService::ReturnToObject(ObjectId object) {
  core.calls.Record("ICameraSrv::ReturnToObject", {object});
  // Returning stores the flash state in the same way as attaching, so entries of both operations
  // can be compared.
  core.effects.Add(CameraCalled{CameraOperation::ReturnToObject, object, core.FlashInForce(object)});
  return S_OK;
}

HRESULT COM_CALL PowerupsService::FlashFromObject(ObjectId object) {
  core.calls.Record("IDarkPowerupsSrv::FlashFromObject", {object});
  // Goes into the same effect log as the camera calls, so their relative order can be read from
  // it.
  core.effects.Add(FlashShown{object});
  return S_OK;
}

HRESULT COM_CALL ParticleService::SetParticlesActive(ObjectId group, std::int32_t on) {
  core.calls.Record("IPGroupSrv::SetParticlesActive", {group, on});
  // The flag is stored as passed, not reduced to 0 or 1.
  core.effects.Add(ParticlesSet{group, on});
  return S_OK;
}

HRESULT COM_CALL DebugPrintService::Print(const char* const* p1, const char* const* p2, const char* const* p3,
                                          const char* const* p4, const char* const* p5, const char* const* p6,
                                          const char* const* p7, const char* const* p8) {
  // Gathered into an array so that one index serves the address, its text and the number in a
  // problem report.
  const std::array<const char* const*, 8> addresses = {p1, p2, p3, p4, p5, p6, p7, p8};
  std::array<std::string, 8> parts;
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // The texts are taken before the null check below, which is why TextAt has to cope with a null
    // address.
    parts.at(i) = TextAt(addresses.at(i));
  }
  core.calls.Record("IDebugPrintSrv::Print", {},
                    {parts[0], parts[1], parts[2], parts[3], parts[4], parts[5], parts[6], parts[7]});
  // The engine reads every part through its address: a null would crash it.
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    // Both levels can be null: the address itself, or the text pointer it leads to. The address is
    // tested first because the second test reads through it.
    if (addresses.at(i) == nullptr || *addresses.at(i) == nullptr) {
      // Parts are counted from 1, so a null p3, at index 2, is reported as "part 3 null".
      core.Problem("IDebugPrintSrv::Print: part " + std::to_string(i + 1) + " null");
    }
  }
  // Printing goes ahead after a problem too, with an empty text where an address was null.
  core.Print(parts);
  return S_OK;
}

}  // namespace memory_engine
