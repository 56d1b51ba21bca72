/*
 * Keeps log lines in memory and echoes some of them to stderr through spdlog. Every write lands in
 * the record whatever its level, while the console switch and threshold decide only the echo.
 */
#include "platform/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>

namespace wy {

static spdlog::level::level_enum to_spd(LogLevel l) {
  switch (l) {
    case LogLevel::debug: return spdlog::level::debug;
    case LogLevel::info: return spdlog::level::info;
    case LogLevel::warning: return spdlog::level::warn;
    case LogLevel::error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

struct Log::Console {
  std::shared_ptr<spdlog::logger> logger;
};

Log::Log(std::string name) : name_(std::move(name)), console_(std::make_unique<Console>()) {
  auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  // Built directly rather than through spdlog's registry, so two logs may share a name.
  console_->logger = std::make_shared<spdlog::logger>(name_, sink);
  console_->logger->set_pattern("[%n] %l: %v");
  // Lets spdlog pass everything, leaving console_level_ as the one threshold.
  console_->logger->set_level(spdlog::level::trace);
  if (const char* env = std::getenv("WY_LOG")) {
    if (!std::strcmp(env, "debug")) console_level_ = LogLevel::debug;
    else if (!std::strcmp(env, "info")) console_level_ = LogLevel::info;
    else if (!std::strcmp(env, "error")) console_level_ = LogLevel::error;
    else if (!std::strcmp(env, "off")) console_on_ = false;
  }
}

Log::~Log() = default;

void Log::write(LogLevel level, std::string_view text) {
  // A full record drops its oldest half, 50000 of 100000 lines, so the costly shift is rare.
  // Positions in lines() move when it happens.
  if (lines_.size() >= max_lines_) lines_.erase(lines_.begin(), lines_.begin() + max_lines_ / 2);
  lines_.push_back({level, std::string(text)});
  // The text goes in as an argument, so braces inside it are not parsed as a format.
  if (console_on_ && level >= console_level_) console_->logger->log(to_spd(level), "{}", text);
}

bool Log::contains(std::string_view text, LogLevel at_least) const {
  for (const auto& l : lines_)
    if (l.level >= at_least && l.text.find(text) != std::string::npos) return true;
  return false;
}

void Log::set_console_level(LogLevel level) { console_level_ = level; }
void Log::set_console(bool on) { console_on_ = on; }

}  // namespace wy
