#pragma once
// A subcommand of the wrenchyard executable. Each lives in one file under app/commands/ and
// defines `std::unique_ptr<wy::app::Command> make_<file name>_command()`; the build collects
// them, so adding a subcommand is adding that file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wy::app {

// The options a command declares; the command line parser fills them before run().
class Options {
 public:
  virtual ~Options() = default;
  virtual void text(const std::string& flag, std::string& out, const std::string& help, bool required = false) = 0;
  virtual void integer(const std::string& flag, int64_t& out, const std::string& help, bool required,
                       int64_t min, int64_t max) = 0;
  virtual void number(const std::string& flag, double& out, const std::string& help, bool required,
                      double min, double max) = 0;
  virtual void flag(const std::string& flag, bool& out, const std::string& help) = 0;
  // Several values; a name without leading dashes takes the positional arguments.
  virtual void texts(const std::string& flag, std::vector<std::string>& out, const std::string& help,
                     bool required = false) = 0;
};

class Command {
 public:
  virtual ~Command() = default;
  virtual std::string name() const = 0;
  virtual std::string help() const = 0;
  virtual void declare(Options& options) = 0;
  virtual int run() = 0;  // the process exit code
};

}  // namespace wy::app
