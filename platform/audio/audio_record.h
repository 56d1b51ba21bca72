#pragma once
// What played, where and how loud: headless builds keep this record; a mixer later turns the
// same calls into sound.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace wy {

struct AudioRecordEntry {
  enum class Kind { play, one_shot, at_point, stop } kind;
  double time;
  std::string clip;
  std::string source;  // object path, or "" for a clip played at a point
  Vec3 position;
  float volume;
  float pitch;
};

class AudioRecord {
 public:
  // Keeps the most recent entries only, so a long session does not grow it without bound.
  static constexpr size_t kMaxEntries = 10000;
  void add(AudioRecordEntry e) {
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
  }
  const std::vector<AudioRecordEntry>& entries() const { return entries_; }
  int count(std::string_view clip) const;
  void clear() { entries_.clear(); }

 private:
  std::vector<AudioRecordEntry> entries_;
};

}  // namespace wy
