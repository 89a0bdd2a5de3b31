/*
 * Starts a Windows thread with the requested stack reservation, waits for it to end, and rethrows
 * in the caller the exception that Work carried over, if there is one.
 */
#include <windows.h>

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

DWORD WINAPI RunWork(LPVOID argument) {
  auto* job = static_cast<Work*>(argument);
  try {
    job->work();
  } catch (...) {
    // An exception must not leave the thread function, so it is stored for the waiting caller.
    job->failure = std::current_exception();
  }
  return 0;
}

}  // namespace

void RunOnOwnStack(std::size_t bytes, const std::function<void()>& work) {
  Work job{work, nullptr};
  // The size is the reservation; pages are committed as the stack grows.
  HANDLE thread = CreateThread(nullptr, bytes, &RunWork, &job, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) {
    throw std::runtime_error("no thread with a stack of " + std::to_string(bytes >> 20) +
                             " MB could be started (error " + std::to_string(GetLastError()) + ")");
  }
  // The thread uses job on this stack, so job is read after the wait.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  if (job.failure) {
    std::rethrow_exception(job.failure);
  }
}

}  // namespace sim
