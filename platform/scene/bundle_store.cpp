/*
 * Turns a bundle address into checked asset plans and builds one of them on request. fetch queues
 * an operation, stage counts its frames down at network_receive and passes it to finish, which
 * checks the address, locates the file below root_, reads it and calls parse. The outcome lands on
 * the shared BundleFetch as either a bundle or an error text. No scene object is created until
 * instantiate is given a plan.
 */
#include "platform/scene/bundle_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/core/data_file.h"
#include "platform/scene/build_list.h"
#include "platform/scene/detail/json_value.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_reader.h"

namespace wy {
namespace {

using json_value::json;

// Presentation and static collision only: no bodies, views, game code or references out.
constexpr std::array<std::string_view, 8> kAllowedTypes{
    "Renderer", "Light", "ParticleEffect", "SimpleAnimation",
    "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
};

// Compares exact names, so a component type that is missing from kAllowedTypes is refused by
// default.
bool allowed(std::string_view type) {
  return std::find(kAllowedTypes.begin(), kAllowedTypes.end(), type) != kAllowedTypes.end();
}

// Calls itself on list items, so one world reference inside a nested list is enough to refuse the
// field. References to objects and components of the same asset pass.
bool points_out(const PlanValue& v) {
  if (v.kind == PlanValue::Kind::world_object || v.kind == PlanValue::Kind::world_component) return true;
  return std::any_of(v.items.begin(), v.items.end(), points_out);
}

// The cast matters because isalnum is undefined for negative values, which a plain char can hold
// for bytes above 127.
bool segment_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
}

// The first thing in a checked plan that a bundle may not hold.
std::optional<std::string> forbidden_in(const ScenePlan& plan) {
  // Expects a plan that SceneReader has accepted, since the type and field pointers below are used
  // without a null test. Exactly 256 objects still pass.
  if (plan.objects.size() > BundleLimits::max_objects_per_asset)
    return fmt::format("{} objects, more than the {} an asset may hold", plan.objects.size(),
                       BundleLimits::max_objects_per_asset);
  for (const PlanObject& o : plan.objects)
    for (const PlanComponent& c : o.components) {
      if (!allowed(c.type->name()))
        return fmt::format("{}: component \"{}\" is not allowed in a bundle", o.path, c.type->name());
      for (const PlanField& f : c.fields)
        if (points_out(f.value))
          return fmt::format("{}: field \"{}\" refers to the scene, which a bundle may not", o.path, f.field->name);
    }
  return std::nullopt;
}

}  // namespace

const ScenePlan* Bundle::asset(std::string_view name) const {
  auto it = assets.find(name);
  return it == assets.end() ? nullptr : &it->second;
}

std::optional<std::string> BundleStore::check_address(std::string_view a) {
  if (a.empty()) return "empty address";
  if (a.size() > BundleLimits::max_address_chars)
    return fmt::format("longer than {} characters", BundleLimits::max_address_chars);
  if (a.find(':') != std::string_view::npos) return "a scheme or drive is not allowed; bundles are local";
  // Must look at the address before the single leading slash is dropped, or "//host/x" would be
  // reported as an empty segment.
  if (a.starts_with("//")) return "a host is not allowed; bundles are local";
  if (a.find('\\') != std::string_view::npos) return "a backslash is not allowed";
  std::string_view rest = a.front() == '/' ? a.substr(1) : a;
  if (rest.empty()) return "no bundle name";
  size_t start = 0;
  // Using <= makes a trailing slash yield one last empty segment, which is refused. For "ui/" the
  // first segment ends at 2, start becomes 3, equal to the size, and the empty rest is caught. For
  // "ui" start also becomes 3, but the size is 2 and the loop ends.
  while (start <= rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string_view::npos) end = rest.size();
    std::string_view seg = rest.substr(start, end - start);
    if (seg.empty()) return "an empty segment is not allowed";
    // Dots are legal characters, so these two whole segments need their own test; a name such as
    // "a..b" passes.
    if (seg == "." || seg == "..") return "\".\" and \"..\" are not allowed";
    if (!std::all_of(seg.begin(), seg.end(), segment_char))
      return "only letters, digits, '-', '_' and '.' may name a segment";
    start = end + 1;
  }
  return std::nullopt;
}

// A bad address is not reported here: the caller gets an operation in every case and learns of the
// refusal when it finishes.
std::shared_ptr<BundleFetch> BundleStore::fetch(std::string_view address) {
  auto f = std::make_shared<BundleFetch>();
  f->address_ = std::string(address);
  f->frames_left_ = latency_;
  pending_.push_back(f);
  return f;
}

void BundleStore::stage(Stage s) {
  if (s != Stage::network_receive || pending_.empty()) return;
  std::vector<std::shared_ptr<BundleFetch>> due;
  // With a latency of 3 the counter goes 2, 1, 0 and the fetch ends at the third network_receive.
  // Due fetches leave pending_ before they are finished, and the shared pointer in due keeps them
  // alive even if the caller has dropped its own.
  std::erase_if(pending_, [&](const std::shared_ptr<BundleFetch>& f) {
    if (--f->frames_left_ > 0) return false;
    due.push_back(f);
    return true;
  });
  for (auto& f : due) finish(*f);
}

// done_ is set first so that each early return below leaves a finished operation with an error and
// no bundle.
void BundleStore::finish(BundleFetch& f) {
  f.done_ = true;
  if (auto bad = check_address(f.address_)) {
    f.error_ = "refused address: " + *bad;
    return;
  }
  // The slash has to go: joining root_ with a path that starts at the root would discard root_.
  // front() relies on check_address having refused an empty address.
  std::string_view rest = f.address_.front() == '/' ? std::string_view(f.address_).substr(1) : f.address_;
  const std::filesystem::path file = root_ / (std::string(rest) + ".bundle.json");
  std::filesystem::path real;
  // The address check works on text alone and cannot see links, so the resolved location is tested
  // too. From here on the resolved path is used, not the one that was asked for.
  if (!path_resolves_inside(root_, file, real)) {
    f.error_ = "resolves outside the bundle folder";
    return;
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(real, ec)) {
    f.error_ = "no such bundle";
    return;
  }
  // On failure file_size returns the largest possible value, so the comparison already holds and
  // ec then picks the message.
  if (std::filesystem::file_size(real, ec) > BundleLimits::max_file_bytes || ec) {
    f.error_ = ec ? "cannot read: " + ec.message() : "larger than 1 MiB, the limit for a bundle";
    return;
  }
  std::string why;
  auto text = read_data_file(real, why);
  if (!text) {
    f.error_ = why.empty() ? "no such bundle" : why;
    return;
  }
  f.bundle_ = parse(f.address_, *text, f.error_);
}

// All or nothing: the first fault fills error and returns null, even when earlier assets were
// accepted. The size is tested again because this method can be called directly, without finish.
std::unique_ptr<Bundle> BundleStore::parse(std::string_view address, std::string_view text, std::string& error) const {
  auto fail = [&](std::string msg) { error = std::move(msg); return nullptr; };
  if (text.size() > BundleLimits::max_file_bytes) return fail("larger than 1 MiB, the limit for a bundle");
  json doc;
  json_value::ParseFailure bad;
  if (!json_value::parse(text, doc, bad)) return fail(bad.describe(text));
  if (!doc.is_object()) return fail("expected an object with \"format\", \"version\" and \"assets\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "format" && it.key() != "version" && it.key() != "assets")
      return fail("unknown key \"" + it.key() + "\"");
  auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || *format != kBundleFormat)
    return fail(fmt::format("\"format\" must be \"{}\"", kBundleFormat));
  auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer() || *version != kBundleVersion)
    return fail(fmt::format("\"version\" must be {}", kBundleVersion));
  auto assets = doc.find("assets");
  if (assets == doc.end() || !assets->is_object()) return fail("\"assets\" must be an object of named assets");

  SceneReader::Context ctx;
  const SceneManager* scenes = world_.find<SceneManager>();
  const BuildList* list = scenes ? scenes->build_list() : nullptr;
  // Without a scene manager or an open build list, "Default" is the one known layer, with index 0.
  ctx.layer = [list](std::string_view n) { return list ? list->layer(n) : (n == "Default" ? 0 : -1); };
  ctx.has_template = [](std::string_view) { return false; };  // a bundle names no template
  ctx.single_root = true;

  auto out = std::make_unique<Bundle>();
  out->address = std::string(address);
  for (auto it = assets->begin(); it != assets->end(); ++it) {
    // The reader expects a scene document, so the asset is wrapped as the single entry of an
    // "objects" array and written back to text.
    json wrapped = {{"objects", json::array({it.value()})}};
    auto plan = SceneReader::read(std::string(address) + " asset \"" + it.key() + "\"", wrapped.dump(), ctx);
    if (auto* e = std::get_if<SceneError>(&plan)) return fail(e->text());
    ScenePlan& p = std::get<ScenePlan>(plan);
    if (auto why = forbidden_in(p)) return fail("asset \"" + it.key() + "\": " + *why);
    out->assets.emplace(it.key(), std::move(p));
  }
  return out;
}

// No parent and no placement are set, so the root keeps the pose stored in the asset.
std::vector<SceneObject*> BundleStore::instantiate(const ScenePlan& asset) {
  BuildOptions options;
  options.clone_name = true;
  return build_plan(world_, asset, options);
}

}  // namespace wy
