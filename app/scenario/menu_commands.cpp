// Checks of what the menus and the pause panel leave behind: the quit request, the state an
// animator played last, whether a sound source sounds and its one-shots, the links opened and
// the quality state.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "app/scenario/grammar.h"
#include "platform/animation/animator.h"
#include "platform/app/application.h"
#include "platform/audio/audio_record.h"
#include "platform/audio/sound_source.h"
#include "platform/render/quality_settings.h"

namespace wy::scenario {

namespace {
template <class T>
T& component_of(SceneObject& o, const char* what) {
  T* c = o.get_component<T>();
  if (!c) throw Failure{fmt::format("{} has no {}", o.path(), what)};
  return *c;
}

Op op_or_eq(const std::vector<Token>& a, size_t op_at) { return a.size() > op_at + 1 ? *parse_op(a[op_at].text) : Op::eq; }
}  // namespace

// `expect C quit ==|!= true|false`
void Executor::expect_quit(const Command& c) {
  const bool requested = session_->world(c.client).get<Application>().quit_requested();
  expect_holds(c, "quit requested", requested, *parse_op(c.args[1].text), *parse_bool(c.args[2].text));
}

// `expect C state TARGET ==|!= NAME`: the state TARGET's animator played last ("" for none).
void Executor::expect_state(const Command& c) {
  SceneObject& o = object(c.client, c.args[1].text);
  const Animator& anim = component_of<Animator>(o, "Animator");
  expect_holds(c, fmt::format("last state of {}", o.path()), anim.last_state(), *parse_op(c.args[2].text),
               value_text(c.args, 3));
}

// `expect C playing TARGET ==|!= true|false`: TARGET's sound source sounds (its clip or a one-shot).
void Executor::expect_playing(const Command& c) {
  SceneObject& o = object(c.client, c.args[1].text);
  const SoundSource& s = component_of<SoundSource>(o, "SoundSource");
  expect_holds(c, fmt::format("{} playing", o.path()), s.is_playing(), *parse_op(c.args[2].text),
               *parse_bool(c.args[3].text));
}

// `expect C oneshots TARGET [CLIP] [OP] COUNT`: one-shots TARGET's sound source played (of CLIP).
void Executor::expect_oneshots(const Command& c) {
  const auto& a = c.args;
  SceneObject& o = object(c.client, a[1].text);
  const bool has_op = a.size() == 5 || (a.size() == 4 && !a[2].quoted && parse_op(a[2].text));
  const std::string clip = a.size() - (has_op ? 1 : 0) == 4 ? a[2].text : std::string();
  int n = 0;
  for (const AudioRecordEntry& e : session_->world(c.client).get<AudioRecord>().entries())
    n += e.kind == AudioRecordEntry::Kind::one_shot && e.source == o.path() && (clip.empty() || e.clip == clip);
  expect_holds(c, clip.empty() ? fmt::format("one-shots of {}", o.path()) : fmt::format("one-shots of \"{}\" on {}", clip, o.path()),
               n, has_op ? *parse_op(a[a.size() - 2].text) : Op::eq, *parse_int(a.back().text));
}

// `expect C opened URL [OP] COUNT`: links the client's application opened, `*` for any link.
void Executor::expect_opened(const Command& c) {
  const auto& a = c.args;
  const std::string& url = a[1].text;
  int n = 0;
  for (const std::string& u : session_->world(c.client).get<Application>().opened_urls()) n += url == "*" || u == url;
  expect_holds(c, url == "*" ? std::string("links opened") : fmt::format("openings of {}", url), n, op_or_eq(a, 2),
               *parse_int(a.back().text));
}

// `expect C quality.level|vsync|frame_rate|shadows OP VALUE`
void Executor::expect_quality(const Command& c) {
  const QualitySettings& q = session_->world(c.client).get<QualitySettings>();
  const std::string_view what = std::string_view(c.args[0].text).substr(8);
  const std::string& want = c.args[2].text;
  const Op op = *parse_op(c.args[1].text);
  if (what == "shadows") {
    static constexpr const char* kNames[] = {"off", "hard_only", "all"};
    expect_holds(c, "quality.shadows", std::string(kNames[static_cast<int>(q.shadows)]), op, want);
    return;
  }
  const int found = what == "level" ? q.level() : what == "vsync" ? q.vsync_count : q.target_frame_rate;
  const auto n = parse_int(want);
  if (!n) throw Failure{fmt::format("{}: expected a whole number, got \"{}\"", c.args[0].text, want)};
  expect_holds(c, c.args[0].text, found, op, *n);
}

}  // namespace wy::scenario
