// A worker's standard output cut into lines as its chunks arrive, so that the
// process that started it reads each run's line while the workers go on.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace sim {

// Called with each line a worker wrote, without its newline, in order.
using WorkerLine = std::function<void(std::size_t worker, std::string_view line)>;

class WorkerLines {
public:
  explicit WorkerLines(std::size_t worker) : worker_(worker) {}

  // Hands on every line that this chunk completes; keeps the rest.
  void Feed(std::string_view chunk, const WorkerLine& onLine) {
    std::size_t begin = 0;
    for (std::size_t end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n', begin)) {
      if (rest_.empty()) {
        onLine(worker_, chunk.substr(begin, end - begin));
      } else {
        rest_.append(chunk.substr(begin, end - begin));
        onLine(worker_, rest_);
        rest_.clear();
      }
      begin = end + 1;
    }
    rest_.append(chunk.substr(begin));
  }

  // At the end of the output: a last line without its newline.
  void Finish(const WorkerLine& onLine) {
    if (!rest_.empty()) {
      onLine(worker_, rest_);
      rest_.clear();
    }
  }

private:
  std::size_t worker_;
  std::string rest_;
};

}  // namespace sim
