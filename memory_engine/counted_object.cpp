/*
 * Counts the references taken on a service and logs each add and drop under its name, including a
 * drop that finds the count already at 0.
 */
#include "memory_engine/counted_object.h"

#include "memory_engine/core.h"

namespace memory_engine {

ULONG RefCounter::Add() {
  core.calls.Record(addRefCall.c_str());
  return static_cast<ULONG>(++count);
}

ULONG RefCounter::Drop() {
  core.calls.Record(releaseCall.c_str());
  if (count == 0) {
    core.Problem(name + "::Release without a reference");
    return 0;
  }
  return static_cast<ULONG>(--count);
}

}  // namespace memory_engine
