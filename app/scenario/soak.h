#pragma once
// A soak run: bots on every client of a headless room pick random legal actions about once a
// second (aim at a loose part, fit point, ghost or button; take, fit, drop; now and then leave
// and join again), and every simulated second the run checks what must hold across clients.
// The first broken invariant stops it with what is needed to repeat it exactly: the seed, the
// simulated time, the client and a diff of what the clients disagree on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace wy::scenario {

struct SoakSettings {
  int clients = 4;
  double minutes = 2;  // of game time
  uint64_t seed = 1;
  std::filesystem::path project;  // empty: the game's own
  // Progress lines (one a game minute), or none.
  std::function<void(const std::string&)> out;
  // Every bot action, or none.
  std::function<void(const std::string&)> trace;
};

struct SoakResult {
  bool passed = false;
  std::string message;  // what broke, how to repeat it
  uint64_t frames = 0;
  int actions = 0, presses = 0, rejoins = 0, respawns = 0, checks = 0;
  int warnings = 0;  // warning lines in all logs, for the summary
  std::string warning_lines;  // the first few distinct ones
  long rss_start_kb = 0, rss_end_kb = 0;
};

SoakResult run_soak(const SoakSettings& settings);
std::string format_soak(const SoakResult& r, const SoakSettings& s);

}  // namespace wy::scenario
