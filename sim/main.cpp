// tolvane-sim: runs a level's script wiring on the in-memory engine, traced
// and checked, without the game.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "sim/catalog/script_catalog.h"
#include "sim/catalog/scripts_listing.h"
#include "sim/level/level_reader.h"
#include "sim/lint/lint.h"
#include "sim/report/report.h"
#include "sim/report/timeline_page.h"
#include "sim/run/module_source.h"
#include "sim/run/runner.h"
#include "sim/sweep/sweep_command.h"
#include "sim/text/duration.h"

namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kCannotRun = 2;

struct RunCommand {
  std::vector<std::string> levels;
  std::optional<std::uint32_t> seed;
  std::string until;
  std::string html;  // where to write the timeline page, if anywhere
  bool json = false;
  bool quiet = false;
  bool force = false;  // run despite the lint's errors
  std::size_t engineCalls = sim::kEngineCallsByDefault;
};

constexpr const char* kEngineCallsHelp =
    "stop a run once the module has made this many calls into the engine, as a timer repeating without end does";

struct LintCommand {
  std::vector<std::string> levels;
  bool json = false;
  bool werror = false;
};

// Reads the level and lints it; every finding is in `diagnostics`.
std::optional<sim::Level> ReadAndLint(const std::string& file, sim::Diagnostics& diagnostics) {
  auto level = sim::ReadLevelFile(file, sim::ScriptNames(), diagnostics);
  if (level) {
    sim::Lint(*level, diagnostics);
  }
  return level;
}

// Several levels are reported one after another, each under a line naming
// it, and the exit code is the worst of theirs.
template <class Command, class Each>
int ForEachLevel(const Command& command, Each each) {
  int worst = kPassed;
  for (const std::string& level : command.levels) {
    if (command.levels.size() > 1) {
      std::cout << (command.json ? "{\"level\":" + nlohmann::json(level).dump() + "}" : "== " + level) << '\n';
    }
    worst = std::max(worst, each(level));
  }
  return worst;
}

int Lint(const LintCommand& command, const std::string& file) {
  sim::Diagnostics diagnostics(file);
  ReadAndLint(file, diagnostics);
  sim::Print(diagnostics, std::cout, command.json);
  const bool failed = diagnostics.HasErrors() || (command.werror && diagnostics.HasWarnings());
  return failed ? kFailed : kPassed;
}

int Run(const RunCommand& command, const std::string& file, const std::optional<std::int64_t>& until,
        const sim::ModuleSource& module) {
  sim::Diagnostics diagnostics(file);
  const auto level = ReadAndLint(file, diagnostics);
  sim::Print(diagnostics, std::cerr);
  // A level that was read runs with --force whatever the lint found.
  if (!level || (diagnostics.HasErrors() && !command.force)) {
    return kCannotRun;
  }
  // The page's file is opened before the run: a path that cannot be written
  // is found at once. Binary, so that both builds write the same bytes.
  std::ofstream page;
  if (!command.html.empty()) {
    page.open(command.html, std::ios::binary | std::ios::trunc);
    if (!page) {
      std::cerr << "tolvane-sim: --html " << command.html << " cannot be written\n";
      return kCannotRun;
    }
  }
  sim::RunOptions options;
  options.seed = command.seed;
  options.until = until;
  options.engineCalls = command.engineCalls;
  const sim::RunResult result = sim::RunLevel(*level, module.Entry(), options);
  sim::PrintReport(file, result, sim::ReportOptions{command.json, command.quiet}, std::cout);
  if (page.is_open()) {
    sim::WriteTimelinePage(file, *level, result, page);
    page.close();
    if (!page) {
      std::cerr << "tolvane-sim: writing " << command.html << " failed\n";
      return kCannotRun;
    }
  }
  return result.Passed() ? kPassed : kFailed;
}

// This program's version and the module's; exits kCannotRun when the module
// cannot be loaded.
std::string VersionText(const std::string& modulePath) {
  std::string error;
  const auto module = sim::OpenModule(modulePath, error);
  std::string text = "tolvane-sim " TOLVANE_VERSION "\n" + (module ? module->Describe() : "tolvane.osm: " + error);
  if (!module) {
    throw CLI::CallForVersion(text, kCannotRun);
  }
  return text;
}

struct SweepCommand {
  std::string level;
  sim::SweepOptions options;
};

int Sweep(const SweepCommand& command, const std::string& modulePath) {
  sim::Diagnostics diagnostics(command.level);
  const auto level = ReadAndLint(command.level, diagnostics);
  // A worker's findings are its parent's, which printed them already.
  if (!command.options.worker) {
    sim::Print(diagnostics, std::cerr);
  }
  if (!level || (diagnostics.HasErrors() && !command.options.force)) {
    return kCannotRun;
  }
  sim::SweepOptions options = command.options;
  options.modulePath = modulePath;
  return sim::Sweep(command.level, *level, options);
}

int Run(const RunCommand& command, const std::string& modulePath) {
  std::optional<std::int64_t> until;
  if (!command.until.empty()) {
    until = sim::ParseDuration(command.until);
    if (!until) {
      std::cerr << "tolvane-sim: --until " << command.until
                << " is not a time; write e.g. \"250ms\", \"1.5s\", \"2min\" or a number of ms\n";
      return kCannotRun;
    }
  }
  if (!command.html.empty() && command.levels.size() > 1) {
    std::cerr << "tolvane-sim: --html writes the page of one level; run the levels one at a time\n";
    return kCannotRun;
  }
  std::string error;
  const auto module = sim::OpenModule(modulePath, error);
  if (!module) {
    std::cerr << "tolvane-sim: " << error << '\n';
    return kCannotRun;
  }
  return ForEachLevel(command, [&](const std::string& file) { return Run(command, file, until, *module); });
}

int Main(int argc, char** argv) {
  CLI::App app{"tolvane-sim: runs a level's script wiring headless on an in-memory engine, traced and checked"};
  // CLI11 reads "/name" as an option on Windows; here it is always a path
  // (absolute paths under Wine start so). Set before the subcommands inherit it.
  app.allow_windows_style_options(false);
  app.require_subcommand(1);
  std::string modulePath;
  auto* module = app.add_option("--module", modulePath,
                                "the tolvane.osm to load (the Windows build only; by default the one beside it)");
  if (sim::ModuleOptionIsUsed()) {
    module->check(CLI::ExistingFile);
  }
  // Defined after --module, whose value it reads: options are taken in this order.
  app.set_version_flag(
      "--version", [&modulePath] { return VersionText(modulePath); },
      "show the version of tolvane-sim and of the module it runs, and exit");

  RunCommand run;
  auto* runCommand = app.add_subcommand("run", "run a level's timeline, print the trace and check its expectations");
  runCommand->add_option("levels", run.levels, "the level files (TOML), each run in turn")->required();
  runCommand->add_option("--seed", run.seed, "seed of the random numbers, instead of the level's");
  runCommand->add_option("--until", run.until, "end the run at this time (e.g. 5s), instead of the level's end");
  runCommand->add_flag("--json", run.json, "print the trace as JSON lines");
  runCommand->add_flag("--quiet", run.quiet, "print only the expectations' results");
  runCommand->add_option("--html", run.html, "also write the run as a timeline page, one self-contained HTML file");
  runCommand->add_flag("--force", run.force,
                       "run a level despite the lint's errors, to see what the game does with it");
  runCommand->add_option("--max-engine-calls", run.engineCalls, kEngineCallsHelp)->capture_default_str();
  runCommand->fallthrough();

  LintCommand lint;
  auto* lintCommand =
      app.add_subcommand("lint", "check a level for the mistakes the game passes over in silence; exit 1 on an error");
  lintCommand->add_option("levels", lint.levels, "the level files (TOML), each checked in turn")->required();
  lintCommand->add_flag("--json", lint.json, "print one JSON object per finding");
  lintCommand->add_flag("--werror", lint.werror, "exit 1 on a warning too");
  lintCommand->fallthrough();

  SweepCommand sweep;
  auto* sweepCommand =
      app.add_subcommand("sweep", "run a level with many seeds and report how often each expectation held, and when");
  sweepCommand->add_option("level", sweep.level, "the level file (TOML)")->required();
  sweepCommand->add_option("--runs", sweep.options.runs, "how many runs, each with the next seed")->required();
  sweepCommand->add_option("--first-seed", sweep.options.firstSeed, "the first run's seed, instead of the level's");
  sweepCommand->add_option("--jobs", sweep.options.jobs, "worker processes side by side (default: one per processor)");
  sweepCommand->add_flag("--json", sweep.options.json, "print the report as one JSON document");
  sweepCommand->add_option("--html", sweep.options.html,
                           "also write the report as a page, one self-contained HTML file");
  sweepCommand->add_option("--min-rate", sweep.options.minRate,
                           "pass when each expectation held in at least this share of the runs (0.95 or 95%)");
  sweepCommand->add_flag("--force", sweep.options.force,
                         "sweep a level despite the lint's errors, to see what the game does with it");
  sweepCommand->add_option("--max-engine-calls", sweep.options.engineCalls, kEngineCallsHelp)->capture_default_str();
  sweepCommand->add_flag("--worker", sweep.options.worker)->group("");  // the part of one worker process
  sweepCommand->fallthrough();
  // The commands to paste name the program as the designer typed it.
  sweep.options.program = argc > 0 ? argv[0] : "";

  auto* scriptsCommand = app.add_subcommand("scripts", "describe the ten scripts for designers");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kCannotRun;
  }
  if (runCommand->parsed()) {
    return Run(run, modulePath);
  }
  if (sweepCommand->parsed()) {
    return Sweep(sweep, modulePath);
  }
  if (lintCommand->parsed()) {
    return ForEachLevel(lint, [&](const std::string& file) { return Lint(lint, file); });
  }
  if (scriptsCommand->parsed()) {
    sim::PrintScripts(std::cout);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Traces are compared byte for byte with the native build's: no "\r\n",
  // on standard error either.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  int code = kCannotRun;
  try {
    code = Main(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "tolvane-sim: " << failure.what() << '\n';
  }
  // A report that did not reach its file, a full disk say, is no report.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "tolvane-sim: the report could not be written to standard output; check that its disk has room\n";
    return kCannotRun;
  }
  return code;
}
