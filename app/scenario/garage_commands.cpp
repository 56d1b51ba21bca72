// The garage's commands: the screen size, the pointer at GUI pixels, the scroll wheel, the
// pointer on a part through the main camera, and checks of materials and the cursor.
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/cursor.h"
#include "platform/render/renderer.h"

namespace wy::scenario {
namespace {
constexpr int kPickSkippedLayer = 2;
constexpr int kSamples = 9;  // per side of the grid tried over a part's box on screen
}  // namespace

void Executor::setup_screen(const Command& c) {
  config_.screen_width = *parse_int(c.args[0].text);
  config_.screen_height = *parse_int(c.args[1].text);
}

// GUI pixels count from the top left; the pointer's from the bottom left.
Vec2 Executor::gui_point(int client, const Command& c) {
  const int set = config_.screen_height;
  const float h = static_cast<float>(set > 0 ? set : input(client).screen_height());
  return {*parse_float(c.args[0].text), h - *parse_float(c.args[1].text)};
}

void Executor::act_gui_pointer(const Command& c) { input(c.client).inject().pointer_move(gui_point(c.client, c)); }

// Move, press and release, a frame each, as a hand would.
void Executor::act_gui_click(const Command& c) {
  const Vec2 at = gui_point(c.client, c);
  input(c.client).inject().pointer_move(at);
  step(1);
  input(c.client).inject().pointer_down(0, at);
  step(1);
  input(c.client).inject().pointer_up(0);
  step(1);
}

void Executor::act_scroll(const Command& c) { input(c.client).inject().scroll(*parse_float(c.args[0].text)); }

Vec2 Executor::part_point(int client, SceneObject& o) {
  Collider* col = o.get_component<Collider>();
  if (!col || !col->is_active_and_enabled()) throw Failure{fmt::format("{} has no collider to point at", o.path())};
  World& w = session_->world(client);
  Camera* cam = main_camera(w);
  if (!cam) throw Failure{fmt::format("client {} has no main camera", client)};
  const Bounds b = col->world_bounds();
  const Input& in = w.get<Input>();
  const float sw = static_cast<float>(in.screen_width()), sh = static_cast<float>(in.screen_height());
  std::string met = "nothing";
  auto& physics = w.get<PhysicsWorld>();
  // The box's centre first, then a grid over it: the first point whose ray meets the part wins.
  for (int i = -1; i < kSamples * kSamples * kSamples; ++i) {
    Vec3 p = b.centre();
    if (i >= 0) {
      const float f[3] = {static_cast<float>(i % kSamples), static_cast<float>(i / kSamples % kSamples),
                          static_cast<float>(i / kSamples / kSamples)};
      const Vec3 s = b.size();
      p = b.min + Vec3{s.x * (f[0] + 0.5f) / kSamples, s.y * (f[1] + 0.5f) / kSamples, s.z * (f[2] + 0.5f) / kSamples};
    }
    const Vec3 at = cam->world_to_screen_point(p);
    if (at.z < cam->nearClip || at.x < 0 || at.y < 0 || at.x > sw || at.y > sh) continue;
    const auto hit = physics.raycast(cam->screen_point_to_ray(at), kUnlimited, ~(1u << kPickSkippedLayer), TriggerHits::collide);
    if (hit && hit->object() == &o) return {at.x, at.y};
    if (hit && i < 0) met = hit->object() ? hit->object()->path() : "a collider without an object";
  }
  throw Failure{fmt::format("no point on client {}'s screen sees {} first; the ray through its centre meets {}", client,
                            o.path(), met)};
}

void Executor::act_part_pointer(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  const Vec2 at = part_point(c.client, o);
  InputInjector& in = input(c.client).inject();
  in.pointer_move(at);
  if (c.verb == "click-part") {
    in.pointer_down(0, at);
    in.pointer_up(0);
  }
}

Executor::Reading Executor::read_material(SceneObject& o, const Subject& s) {
  auto* r = o.get_component<Renderer>();
  if (!r) throw Failure{fmt::format("{} has no Renderer", o.path())};
  const auto& ms = r->materials();
  if (s.index >= static_cast<int>(ms.size()) || !ms[static_cast<size_t>(s.index)])
    throw Failure{fmt::format("{} has {} materials, no [{}]", o.path(), ms.size(), s.index)};
  const Material& m = *ms[static_cast<size_t>(s.index)];
  const std::string& what = s.members.front();
  if (what == "name") return Reading{m.name(), FieldKind::String, {}};
  if (what == "texture") return Reading{m.main_texture(), FieldKind::String, {}};
  return Reading{what == "color" ? m.color() : m.emission(), FieldKind::Color, {}};
}

// `expect C cursor == NAME|system`
void Executor::expect_cursor(const Command& c) {
  const CursorState& cur = session_->world(c.client).get<CursorState>();
  const std::string found = cur.is_system() ? "system" : cur.image();
  expect_holds(c, "cursor", found, Op::eq, c.args[2].text);
}

}  // namespace wy::scenario
