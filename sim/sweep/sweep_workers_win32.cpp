// Workers in the Windows build: CreateProcess of this tolvane-sim.exe with a
// pipe for its standard output. The pipes are read in turn, as far as each
// has data, so that no worker waits on a full pipe while another is read.
#include <windows.h>

#include <array>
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

bool Start(const std::string& program, const std::vector<std::string>& arguments, Worker& worker, std::string& error) {
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (CreatePipe(&readEnd, &writeEnd, &inheritable, 0) == 0) {
    error = "no pipe for a worker (error " + std::to_string(GetLastError()) + ")";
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
  const BOOL ok = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                 &startup, &started);
  CloseHandle(writeEnd);
  if (ok == 0) {
    CloseHandle(readEnd);
    error = "a worker (" + program + ") did not start (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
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

bool RunWorkers(const std::vector<std::vector<std::string>>& arguments, const WorkerLine& onLine, std::string& error) {
  const std::string program = SelfPath();
  std::vector<Worker> workers;
  workers.reserve(arguments.size());
  bool started = true;
  for (std::size_t i = 0; i < arguments.size() && started; ++i) {
    workers.emplace_back(i);
    started = Start(program, arguments[i], workers[i], error);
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
    if (code != 0 && started) {
      error = "worker " + std::to_string(i + 1) + " of " + std::to_string(workers.size()) + " ended with exit code " +
              std::to_string(code);
      started = false;
    }
  }
  return started;
}

unsigned ProcessorCount() {
  SYSTEM_INFO info{};
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1U;
}

}  // namespace sim
