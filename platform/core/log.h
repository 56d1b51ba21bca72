#pragma once
// One logger per world. Lines also land in an in-memory record that tests and the scenario
// runner read.
#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wy {

enum class LogLevel { debug, info, warning, error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  explicit Log(std::string name);
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(LogLevel level, std::string_view text);
  template <class... A> void debug(fmt::format_string<A...> f, A&&... a) { write(LogLevel::debug, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> void info(fmt::format_string<A...> f, A&&... a) { write(LogLevel::info, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> void warn(fmt::format_string<A...> f, A&&... a) { write(LogLevel::warning, fmt::format(f, std::forward<A>(a)...)); }
  template <class... A> void error(fmt::format_string<A...> f, A&&... a) { write(LogLevel::error, fmt::format(f, std::forward<A>(a)...)); }

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(std::string_view text, LogLevel at_least = LogLevel::debug) const;
  void clear() { lines_.clear(); }
  // Console echo at this level and above (default: warnings; WY_LOG=debug|info|warning|error|off).
  void set_console_level(LogLevel level);
  void set_console(bool on);
  // Whether a line at this level reaches the console.
  bool echoes(LogLevel level) const { return console_on_ && level >= console_level_; }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
  std::vector<LogLine> lines_;
  struct Console;  // the terminal echo, kept out of this header
  std::unique_ptr<Console> console_;
  LogLevel console_level_ = LogLevel::warning;
  bool console_on_ = true;
  size_t max_lines_ = 100000;
};

}  // namespace wy
