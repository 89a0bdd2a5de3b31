// Workers on Linux: posix_spawn of /proc/self/exe, their outputs read with
// poll, so that no worker waits on a full pipe while another is read.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <string_view>

#include "sim/sweep/sweep_workers.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX declares it nowhere

namespace sim {

namespace {

// A default pid and output of -1 mark a worker that never started: Drain passes it over, and
// RunWorkers does not wait for it.
struct Worker {
  explicit Worker(std::size_t index) : lines(index) {}
  pid_t pid = -1;
  int output = -1;  // the read end of its stdout; -1 once it ended
  WorkerLines lines;
};

std::string SelfPath() {
  std::array<char, 4096> path{};
  // readlink adds no terminating zero, so the string is cut by the length it answers. On failure
  // the path is empty, and each Start then fails with its own error.
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  return length > 0 ? std::string(path.data(), static_cast<std::size_t>(length)) : std::string();
}

bool Start(const std::string& program, const std::vector<std::string>& arguments, Worker& worker, std::string& error) {
  std::array<int, 2> pipeEnds{};
  // Close-on-exec keeps both ends out of the other workers. One that inherited this write end
  // would hold the pipe open, and its end would not be seen until that worker ended too. The copy
  // that dup2 makes as stdout does not carry the flag, so it survives the exec.
  if (pipe2(pipeEnds.data(), O_CLOEXEC) != 0) {
    error = std::string("had no pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // argv points into the strings of `words`, which must be complete before the pointers are taken
  // and must outlive the spawn.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const int failed = posix_spawn(&worker.pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // This process must give up its own write end, or read would never answer 0 once the worker has
  // ended.
  close(pipeEnds[1]);
  // posix_spawn returns its error number, so the text comes from `failed` and not from errno.
  if (failed != 0) {
    close(pipeEnds[0]);
    error = "did not start (" + program + "): " + std::strerror(failed);
    return false;
  }
  worker.output = pipeEnds[0];
  return true;
}

// Reads every output to its end.
void Drain(std::vector<Worker>& workers, const WorkerLine& onLine) {
  std::array<char, 65536> buffer{};
  for (;;) {
    // Rebuilt each round from the outputs still open; open[i] belongs to owners[i].
    std::vector<pollfd> open;
    std::vector<Worker*> owners;
    for (Worker& worker : workers) {
      if (worker.output >= 0) {
        open.push_back(pollfd{worker.output, POLLIN, 0});
        owners.push_back(&worker);
      }
    }
    if (open.empty()) {
      return;
    }
    if (poll(open.data(), open.size(), -1) < 0 && errno != EINTR) {
      return;
    }
    for (std::size_t i = 0; i < open.size(); ++i) {
      // Any event counts, not only POLLIN: a hang-up is reported unasked, and the read below then
      // finds the end.
      if (open[i].revents == 0) {
        continue;
      }
      const ssize_t got = read(open[i].fd, buffer.data(), buffer.size());
      if (got > 0) {
        owners[i]->lines.Feed(std::string_view(buffer.data(), static_cast<std::size_t>(got)), onLine);
      } else if (got == 0 || errno != EINTR) {
        // An output of -1 leaves the worker out of the next round. A read interrupted by a signal
        // does not come here and is tried again.
        close(open[i].fd);
        owners[i]->output = -1;
        owners[i]->lines.Finish(onLine);
      }
    }
  }
}

// How the worker ended, "" for exit code 0.
std::string WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      return std::string("could not be waited for: ") + std::strerror(errno);
    }
  }
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    return "was killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  }
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return code == 0 ? std::string() : "ended with exit code " + std::to_string(code);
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
  // Outputs are drained before any wait: a worker blocked on a full pipe would never end.
  Drain(workers, onLine);
  for (std::size_t i = 0; i < workers.size(); ++i) {
    // Where the pid is still -1, the words Start left in ends[i] stand.
    if (workers[i].pid >= 0) {
      ends[i] = WaitFor(workers[i].pid);
    }
  }
  return ends;
}

// The death signal is asked for before the check, so a parent that ends between the two is still
// noticed. POLLERR is reported even with no events asked for, and the timeout of 0 makes the check
// immediate.
void EndWithParent() {
  // A worker whose parent is gone would run its share for no one.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // Gone already: the pipe to it has lost its reader.
  pollfd output{STDOUT_FILENO, 0, 0};
  if (poll(&output, 1, 0) == 1 && (output.revents & POLLERR) != 0) {
    raise(SIGKILL);
  }
}

unsigned ProcessorCount() {
  const long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1U;
}

}  // namespace sim
