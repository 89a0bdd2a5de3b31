// Workers in the Windows build: CreateProcess of this tolvane-sim.exe with a
// pipe for its standard output. The pipes are read in turn, as far as each
// has data, so that no worker waits on a full pipe while another is read.
#include <windows.h>

#include <array>
#include <cstdio>
#include <string_view>

#include "sim/sweep/sweep_workers.h"

namespace sim {

namespace {

struct Worker {
  explicit Worker(std::size_t index) : lines(index) {}
  HANDLE process = nullptr;
  HANDLE output = nullptr;  // the read end; null once it ended
  WorkerLines lines;
};

// One argument as the C runtime of the worker splits its command line.
std::string Quote(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string SelfPath() {
  std::array<char, MAX_PATH + 1> path{};
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), MAX_PATH);
  return std::string(path.data(), length);
}

// A job that ends its processes once its last handle is closed: this
// process holds the only one, so its workers end with it, however it ends.
HANDLE WorkersJob() {
  static const HANDLE job = [] {
    HANDLE created = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (created != nullptr) {
      SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    return created;
  }();
  return job;
}

bool Start(const std::string& program, const std::vector<std::string>& arguments, Worker& worker, std::string& error) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (CreatePipe(&readEnd, &writeEnd, &inheritable, 0) == 0) {
    error = "had no pipe (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = writeEnd;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string commandLine = Quote(program);
  for (const std::string& argument : arguments) {
    commandLine += " " + Quote(argument);
  }
  PROCESS_INFORMATION started{};
  // Suspended until it is in the job, so that no worker runs outside it.
  const BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                                 nullptr, &startup, &started);
  CloseHandle(writeEnd);
  if (ok == 0) {
    CloseHandle(readEnd);
    error = "did not start (" + program + ", error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  if (WorkersJob() == nullptr || AssignProcessToJobObject(WorkersJob(), started.hProcess) == 0) {
    error = "could not be tied to this process (error " + std::to_string(GetLastError()) + ")";
    TerminateProcess(started.hProcess, 1);
    CloseHandle(started.hProcess);
    CloseHandle(started.hThread);
    CloseHandle(readEnd);
    return false;
  }
  ResumeThread(started.hThread);
  CloseHandle(started.hThread);
  worker.process = started.hProcess;
  worker.output = readEnd;
  return true;
}

void End(Worker& worker, const WorkerLine& onLine) {
  CloseHandle(worker.output);
  worker.output = nullptr;
  worker.lines.Finish(onLine);
}

// Reads what a pipe holds now; closes it at its end.
bool ReadAvailable(Worker& worker, const WorkerLine& onLine) {
  DWORD available = 0;
  if (PeekNamedPipe(worker.output, nullptr, 0, nullptr, &available, nullptr) == 0) {
    End(worker, onLine);
    return true;
  }
  if (available == 0) {
    return false;
  }
  std::string chunk(available, '\0');
  DWORD got = 0;
  if (ReadFile(worker.output, chunk.data(), available, &got, nullptr) == 0) {
    End(worker, onLine);
    return true;
  }
  worker.lines.Feed(std::string_view(chunk.data(), got), onLine);
  return got > 0;
}

void Drain(std::vector<Worker>& workers, const WorkerLine& onLine) {
  constexpr DWORD kPauseMs = 2;
  for (;;) {
    bool open = false;
    bool progress = false;
    for (Worker& worker : workers) {
      if (worker.output != nullptr) {
        progress = ReadAvailable(worker, onLine) || progress;
        open = open || worker.output != nullptr;
      }
    }
    if (!open) {
      return;
    }
    if (!progress) {
      Sleep(kPauseMs);
    }
  }
}

}  // namespace

std::vector<std::string> RunWorkers(const std::vector<std::vector<std::string>>& arguments, const WorkerLine& onLine) {
  const std::string program = SelfPath();
  std::vector<Worker> workers;
  workers.reserve(arguments.size());
  std::vector<std::string> ends(arguments.size());
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    workers.emplace_back(i);
    Start(program, arguments[i], workers[i], ends[i]);
  }
  Drain(workers, onLine);
  for (std::size_t i = 0; i < workers.size(); ++i) {
    if (workers[i].process == nullptr) {
      continue;
    }
    WaitForSingleObject(workers[i].process, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(workers[i].process, &code);
    CloseHandle(workers[i].process);
    // A crash ends a process with its exception's code, 0xC0000005 and the like.
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%08lX", static_cast<unsigned long>(code));
    ends[i] = code == 0
                  ? std::string()
                  : "ended with exit code " + (code >= 0xC0000000UL ? std::string(hex.data()) : std::to_string(code));
  }
  return ends;
}

void EndWithParent() {}

unsigned ProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1U;
}

}  // namespace sim
