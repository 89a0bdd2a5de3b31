// The kinds of event in a run's trace, one name each, shared by the trace
// that writes them, the expectations that look for them and the level
// reader that checks an "effect" expectation names one.
#pragma once

#include <string>
#include <vector>

namespace sim::event_kind {

inline constexpr const char kStep[] = "step";
inline constexpr const char kProblem[] = "problem";
inline constexpr const char kMessage[] = "message";
inline constexpr const char kDebug[] = "debug";
inline constexpr const char kLinkCreated[] = "link_created";
inline constexpr const char kLinkDestroyed[] = "link_destroyed";
inline constexpr const char kProperty[] = "property";
inline constexpr const char kMetaproperty[] = "metaproperty";
inline constexpr const char kDoor[] = "door";
inline constexpr const char kTimerScheduled[] = "timer_scheduled";
inline constexpr const char kTimerCancelled[] = "timer_cancelled";
inline constexpr const char kSound[] = "sound";
inline constexpr const char kSoundsStopped[] = "sounds_stopped";
inline constexpr const char kCamera[] = "camera";
inline constexpr const char kFlash[] = "flash";
inline constexpr const char kParticles[] = "particles";

// What an "effect" expectation can look for: the kinds other than messages,
// debug lines, steps and problems.
inline const std::vector<std::string>& EffectKinds() {
  static const std::vector<std::string> kinds = {kLinkCreated,   kLinkDestroyed,  kProperty,       kMetaproperty,
                                                 kDoor,          kTimerScheduled, kTimerCancelled, kSound,
                                                 kSoundsStopped, kCamera,         kFlash,          kParticles};
  return kinds;
}

}  // namespace sim::event_kind
