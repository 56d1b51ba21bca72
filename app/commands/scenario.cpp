// `wrenchyard scenario FILE...`: play-test scripts on headless rooms of clients.
#include <cstdio>

#include "app/command.h"
#include "app/scenario/runner.h"

namespace wy::app {
namespace {

class ScenarioCommand : public Command {
 public:
  std::string name() const override { return "scenario"; }
  std::string help() const override {
    return "Play scripted sessions on headless rooms of clients and check what each client sees";
  }
  void declare(Options& o) override {
    // The name has no leading dashes, so the parser fills the list from the positional arguments;
    // being required, it is not empty in run().
    o.texts("files", files_, "script files", true);
    o.flag("--trace", trace_, "print every remote call and notice per client");
    o.text("--project", project_, "folder holding scenes/ and resources/, for scripts that name none");
  }
  int run() override {
    scenario::RunSettings settings;
    settings.trace = trace_;
    settings.out = [](const std::string& line) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
    };
    settings.default_project = project_;
    int failed = 0;
    // Scripts run in the order given, and a failed one only raises the count: the rest still run.
    for (const auto& file : files_) {
      scenario::RunResult r = scenario::run_file(file, settings);
      if (r.passed) {
        std::printf("passed %s: %d checks, %llu frames%s\n", file.c_str(), r.checks,
                    static_cast<unsigned long long>(r.frames),
                    r.hook_errors ? (", " + std::to_string(r.hook_errors) + " hook errors").c_str() : "");
      } else {
        ++failed;
        // Pushes out the buffered lines of earlier output first, so that the failure on stderr
        // lands after them when both streams share a console or file.
        std::fflush(stdout);
        std::fprintf(stderr, "FAILED %s\n", r.message.c_str());
      }
    }
    std::fflush(stdout);
    if (files_.size() > 1) std::printf("%zu scripts, %d failed\n", files_.size(), failed);
    // The code is 1 however many failed: an exit status keeps only eight bits on POSIX, so a count
    // of 256 would read as success.
    return failed ? 1 : 0;
  }

 private:
  std::vector<std::string> files_;
  bool trace_ = false;
  std::string project_;
};

}  // namespace

std::unique_ptr<Command> make_scenario_command() { return std::make_unique<ScenarioCommand>(); }

}  // namespace wy::app
