// `wrenchyard soak --clients N --minutes M --seed S`: bots on a headless room, with the
// invariants across clients checked every simulated second.
#include <cstdio>

#include "app/command.h"
#include "app/scenario/soak.h"

namespace wy::app {
namespace {

class SoakCommand : public Command {
 public:
  std::string name() const override { return "soak"; }
  std::string help() const override {
    return "Run bots on a headless room and check every simulated second that all clients agree";
  }
  void declare(Options& o) override {
    o.integer("--clients", clients_, "clients in the room, 1 to 4", false, 1, 4);
    o.number("--minutes", minutes_, "game minutes to run", false, 0.05, 24 * 60);
    o.integer("--seed", seed_, "seed of the bots and the worlds; a failure names it", false, 0, 2'000'000'000);
    o.text("--project", project_, "folder holding scenes/ and resources/");
    o.flag("--quiet", quiet_, "no progress line each game minute");
    o.flag("--trace", trace_, "print every bot action");
  }
  int run() override {
    scenario::SoakSettings s;
    // declare() limits the value to 1 to 4, so narrowing to int loses nothing.
    s.clients = static_cast<int>(clients_);
    s.minutes = minutes_;
    s.seed = static_cast<uint64_t>(seed_);
    s.project = project_;
    if (!quiet_)
      s.out = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed line by line, so progress shows at once even when stdout is a pipe or file,
        // which would otherwise be buffered in blocks.
        std::fflush(stdout);
      };
    // Independent of --quiet: both together print the bot actions without the progress lines.
    if (trace_)
      s.trace = [](const std::string& line) {
        std::printf("%s\n", line.c_str());
      };
    const scenario::SoakResult r = scenario::run_soak(s);
    // The report follows the outcome, stdout for a pass and stderr for a failure, so a caller that
    // discards stdout still sees what failed.
    std::FILE* to = r.passed ? stdout : stderr;
    std::fprintf(to, "%s\n", scenario::format_soak(r, s).c_str());
    // A failing run with default options prints --clients 4 --minutes 2 --seed 1 here.
    if (!r.passed)
      std::fprintf(stderr, "  repeat: wrenchyard soak --clients %d --minutes %g --seed %lld\n", s.clients, s.minutes,
                   static_cast<long long>(seed_));
    return r.passed ? 0 : 1;
  }

 private:
  int64_t clients_ = 4;
  double minutes_ = 2;
  int64_t seed_ = 1;
  std::string project_;
  bool quiet_ = false;
  bool trace_ = false;
};

}  // namespace

std::unique_ptr<Command> make_soak_command() { return std::make_unique<SoakCommand>(); }

}  // namespace wy::app
