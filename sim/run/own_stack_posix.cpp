/*
 * Starts a pthread with the requested stack size, waits for it, and brings back through Work,
 * which lives on the caller's stack, whatever exception the job threw.
 */
#include <pthread.h>

#include <exception>
#include <stdexcept>
#include <string>

#include "sim/run/own_stack.h"

namespace sim {

namespace {

struct Work {
  const std::function<void()>& work;
  std::exception_ptr failure;
};

void* RunWork(void* argument) {
  auto* job = static_cast<Work*>(argument);
  try {
    job->work();
  } catch (...) {
    // An exception leaving a thread's start function would end the program, so it is kept until
    // after the join.
    job->failure = std::current_exception();
  }
  return nullptr;
}

}  // namespace

void RunOnOwnStack(std::size_t bytes, const std::function<void()>& work) {
  Work job{work, nullptr};
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, bytes);
  pthread_t thread{};
  if (error == 0) {
    error = pthread_create(&thread, &attributes, &RunWork, &job);
  }
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    throw std::runtime_error("no thread with a stack of " + std::to_string(bytes >> 20) +
                             " MB could be started (error " + std::to_string(error) + ")");
  }
  // Until this returns the thread may still use job.
  pthread_join(thread, nullptr);
  if (job.failure) {
    std::rethrow_exception(job.failure);
  }
}

}  // namespace sim
