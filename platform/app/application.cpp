/*
 * Carries the game's requests to the world and the desktop: quitting, opening web links and
 * writing log lines. Quit sends the pause notice before it asks the world to stop. A link has to
 * pass is_web_url before it is recorded and handed to the opener, if one is set.
 */
#include "platform/app/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>

#include "platform/core/world.h"

extern char** environ;

namespace wy {

Application::Application(World& w) : world_(w) {}

void Application::quit() {
  if (world_.quit_requested()) return;
  world_.log().info("quit requested");
  // No shutdown step follows: what a phone's pause change would save must be saved now, or a
  // closed desktop window loses it. The world still stops after this frame.
  world_.notify_pause(true);
  world_.request_quit();
}

bool Application::quit_requested() const { return world_.quit_requested(); }

bool Application::is_web_url(std::string_view url) {
  auto starts = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  size_t rest;
  if (starts("https://")) rest = 8;
  else if (starts("http://")) rest = 7;
  else return false;
  if (url.size() <= rest || url[rest] == '/' || url.size() > 2048) return false;
  // The unsigned type matters: bytes from 0x80 up would be negative as signed chars and be refused
  // as control characters.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool Application::open_url(std::string_view url) {
  if (!is_web_url(url)) {
    world_.log().warn("refused to open \"{}\": only http and https links are opened", url);
    return false;
  }
  // Recorded before the opener runs, so the list also holds links that failed to open.
  opened_.emplace_back(url);
  if (!opener_) {
    world_.log().info("open link {} (headless: not opened)", url);
    return true;
  }
  bool ok = opener_({"xdg-open", std::string(url)});
  if (!ok) world_.log().warn("could not open link {}", url);
  return ok;
}

Application::Opener Application::desktop_opener() {
  return [](const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // posix_spawnp finds the end of the argument list by this null; the other pointers borrow from
    // argv, which outlives the call.
    args.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    int status = 0;
    // Blocks until the program exits and reaps it, so no zombie stays behind; a signal only
    // restarts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  };
}

void Application::log_info(std::string_view text) { world_.log().write(LogLevel::info, text); }
void Application::log_warning(std::string_view text) { world_.log().write(LogLevel::warning, text); }
void Application::log_error(std::string_view text) { world_.log().write(LogLevel::error, text); }

}  // namespace wy
