// The wrenchyard executable: the subcommands from app/commands/ over one command-line parser.
// CLI11 is slow to compile, so this is the only file that includes it.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/command_list.h"

namespace {

// Bridges Options to CLI11. It holds only a reference to the subcommand, where the options are
// registered, so the object may go once declare() returns; the variables bound as `out` must live
// on, since they are written during parsing.
class CliOptions : public wy::app::Options {
 public:
  explicit CliOptions(CLI::App& sub) : sub_(sub) {}
  void text(const std::string& flag, std::string& out, const std::string& help, bool required) override {
    sub_.add_option(flag, out, help)->required(required);
  }
  void integer(const std::string& flag, int64_t& out, const std::string& help, bool required, int64_t min,
               int64_t max) override {
    sub_.add_option(flag, out, help)->required(required)->check(CLI::Range(min, max));
  }
  void number(const std::string& flag, double& out, const std::string& help, bool required, double min,
              double max) override {
    // A range check alone lets "nan" through: every comparison with it is false.
    CLI::Validator finite(
        [](std::string& text) {
          char* end = nullptr;
          double v = std::strtod(text.c_str(), &end);
          // A validator accepts a value by returning an empty string. "inf" and "nan" get the
          // message; text that strtod cannot read at all, such as "abc", passes here and is left
          // to the range check.
          return end != text.c_str() && !std::isfinite(v) ? "Value " + text + " is not a finite number" : std::string();
        },
        "FINITE");
    sub_.add_option(flag, out, help)->required(required)->check(finite)->check(CLI::Range(min, max));
  }
  void flag(const std::string& flag, bool& out, const std::string& help) override { sub_.add_flag(flag, out, help); }
  void texts(const std::string& flag, std::vector<std::string>& out, const std::string& help, bool required) override {
    sub_.add_option(flag, out, help)->required(required);
  }

 private:
  CLI::App& sub_;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Wrenchyard: repair a broken-down car from the parts in a yard, alone or with friends.", "wrenchyard"};
  app.set_version_flag("--version", std::string("wrenchyard ") + WY_VERSION);
  app.require_subcommand(1);
  std::vector<std::unique_ptr<wy::app::Command>> commands = wy::app::all_commands();
  wy::app::Command* chosen = nullptr;
  for (auto& c : commands) {
    CLI::App* sub = app.add_subcommand(c->name(), c->help());
    CliOptions options(*sub);
    c->declare(options);
    // Runs during parsing and only records the choice. cmd is a copy of the pointer; the Command
    // stays owned by `commands`, which lives until main returns.
    sub->callback([&chosen, cmd = c.get()] { chosen = cmd; });
  }
  // The macro returns from main itself on a bad command line, and also after --help or --version,
  // so run() is reached only after a successful parse.
  CLI11_PARSE(app, argc, argv);
  return chosen ? chosen->run() : 1;
}
