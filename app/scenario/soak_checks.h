#pragma once
// What a soak run checks across the clients of its session: every simulated second, once no
// call is in flight, that the shared scene state agrees on every client (parents, active
// flags, tags, the saved fields: fitted models, stand stages, fuel, the canister's litres;
// a part's parent names the one anchor it hangs from, or none); every frame, that no hook failed and no error line
// was logged; every game minute, the objects of each world, which must not pile up, and the
// process's resident memory, which must not keep growing.
#include <cstdint>
#include <string>
#include <vector>

namespace wy::scenario {

class Session;

class SoakChecks {
 public:
  explicit SoakChecks(Session& s);
  // After a step; `minute` marks a game minute. What broke, or empty.
  std::string every_frame(bool minute, long rss_kb);
  std::string at_end();
  void joined(int client);  // on a fresh world, or back in the room
  void left(int client);
  int client() const { return client_; }  // of the last breach
  int checks() const { return checks_; }
  int warnings() const { return warnings_; }
  // The first few distinct warnings, with how often each came.
  std::string warning_summary() const;

 private:
  struct Seen {
    uint64_t hook_errors = 0;
    size_t log_lines = 0;
    uint64_t settled_at = 0;  // a joiner takes part in the comparison from this frame
    size_t objects = 0;       // the world's objects at its first minute mark, 0 before
  };
  std::string logs_and_hooks();
  void note_warning(int client, const std::string& text);
  std::string compare_clients();
  std::string objects_per_world();

  Session& session_;
  std::vector<Seen> seen_;  // by client
  std::vector<long> rss_;   // one a game minute
  bool due_ = false;        // a comparison waits for a frame with no call in flight
  uint64_t due_since_ = 0;
  int client_ = 0;
  int checks_ = 0;
  int warnings_ = 0;
  std::vector<std::pair<std::string, int>> warning_texts_;
};

}  // namespace wy::scenario
