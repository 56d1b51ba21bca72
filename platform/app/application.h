#pragma once
// The application as the game sees it: quit, open an external link, write log lines.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wy {

class World;

class Application {
 public:
  // Receives the program and its arguments, never a shell command line. True when started.
  using Opener = std::function<bool(const std::vector<std::string>& argv)>;

  explicit Application(World& w);

  // Delivers a pause change to every component first (once per run); the world stops after
  // the current frame; the call returns.
  void quit();
  bool quit_requested() const;

  // Only http and https links are opened; anything else is refused with a log line. Without
  // an opener (headless) the link is recorded and logged.
  bool open_url(std::string_view url);
  void set_opener(Opener opener) { opener_ = std::move(opener); }
  const std::vector<std::string>& opened_urls() const { return opened_; }
  static bool is_web_url(std::string_view url);
  // Starts the desktop's link handler without a shell.
  static Opener desktop_opener();

  void log_info(std::string_view text);
  void log_warning(std::string_view text);
  void log_error(std::string_view text);

 private:
  World& world_;
  Opener opener_;
  std::vector<std::string> opened_;
};

}  // namespace wy
