/*
 * Counts a clip's starts of every kind in the record, among the entries add has not yet trimmed.
 */
#include "platform/audio/audio_record.h"

#include <algorithm>

namespace wy {

int AudioRecord::count(std::string_view clip) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) {
    return e.clip == clip && e.kind != AudioRecordEntry::Kind::stop;
  }));
}

}  // namespace wy
