// Checks of what a client plays: the clips its sounds played and how often one sound source
// played. (Animator parameters are read as `TARGET.anim.NAME`.)
#include <fmt/format.h>

#include <algorithm>

#include "app/scenario/executor.h"
#include "platform/audio/audio_record.h"

namespace wy::scenario {

// `expect C sound CLIP [at X,Y,Z] [OP] COUNT`: plays of CLIP, those at that point only with `at`.
void Executor::expect_sound(const Command& c) {
  const auto& a = c.args;
  const bool at = a.size() > 3 && a[2].text == "at";
  Value point;
  std::string e;
  if (at && !parse_value(a[3].text, FieldKind::Vec3, point, e)) throw Failure{e};
  const size_t rest = at ? 4 : 2;
  const Op op = a.size() == rest + 2 ? *parse_op(a[rest].text) : Op::eq;
  const int want = *parse_int(a.back().text);
  int n = 0;
  for (const AudioRecordEntry& s : session_->world(c.client).get<AudioRecord>().entries())
    n += s.clip == a[1].text && (!at || approx(s.position, std::get<Vec3>(point), tolerance_));
  expect_holds(c, at ? fmt::format("plays of \"{}\" at {}", a[1].text, a[3].text) : fmt::format("plays of \"{}\"", a[1].text),
               n, op, want);
}

// `expect C played TARGET [OP] COUNT`: how often the object's sound source started a clip.
void Executor::expect_played(const Command& c) {
  const auto& a = c.args;
  SceneObject& o = object(c.client, a[1].text);
  const Op op = a.size() == 4 ? *parse_op(a[2].text) : Op::eq;
  int n = 0;
  for (const AudioRecordEntry& e : session_->world(c.client).get<AudioRecord>().entries())
    n += e.source == o.path() && (e.kind == AudioRecordEntry::Kind::play || e.kind == AudioRecordEntry::Kind::one_shot);
  expect_holds(c, fmt::format("plays of {}", o.path()), n, op, *parse_int(a.back().text));
}

}  // namespace wy::scenario
