/*
 * Builds triangle meshes for renderers and caches them by a text key. mesh_for turns the
 * renderer's mesh fields, or the bounds of its object's vertices, into a key and builds the mesh
 * on a miss. Primitives are generated at unit size around the origin, then scaled and moved.
 * Failed loads are cached too, so a bad name or file costs one attempt and one report.
 */
#include "platform/render/mesh.h"

#include <array>
#include <fmt/format.h>

#include "platform/core/scene_object.h"
#include "platform/render/detail/obj_reader.h"
#include "platform/render/mesh_holder.h"
#include "platform/render/renderer.h"

namespace wy {
namespace {

// A new primitive needs its name here, a branch in make_primitive and a mention in the error text
// of load.
constexpr std::array<std::string_view, 5> kPrimitives = {"box", "sphere", "capsule", "cylinder", "plane"};
constexpr int kSegments = 16;

void add_vertex(Mesh& m, Vec3 p, Vec3 n) {
  m.positions.push_back(p);
  m.normals.push_back(n);
}

// Corners go round the perimeter: the two triangles share the diagonal a-c, so a crossed order
// would fold the quad.
void add_quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

// Corners are not shared between faces, since each face needs its own flat normal: 6 faces of 4
// give 24 vertices and 36 indices.
void box(Mesh& m) {
  const Vec3 axes[3] = {Vec3::right(), Vec3::up(), Vec3::forward()};
  for (int a = 0; a < 3; ++a)
    for (float sign : {-1.0f, 1.0f}) {
      const Vec3 n = axes[a] * sign, u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
      const auto base = static_cast<uint32_t>(m.positions.size());
      for (auto [su, sv] : {std::pair{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}})
        add_vertex(m, (n + u * su + v * sv) * 0.5f, n);
      add_quad(m, base, base + 1, base + 2, base + 3);
    }
}

// Rings of a solid of revolution about y: (radius, height, normal y-tilt) per ring.
struct Ring { float radius, y, ny; };

// Each ring has kSegments + 1 vertices, the last repeating the first one's place, so strips need
// no wrap-around at the seam. With 16 segments a row is 17 wide, and two rings give 34 vertices
// and 32 triangles.
void lathe(Mesh& m, const std::vector<Ring>& rings) {
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const Ring& r : rings)
    for (int s = 0; s <= kSegments; ++s) {
      const float a = 2 * kPi * static_cast<float>(s) / kSegments;
      // Horizontal part of the normal, chosen so its length stays 1; the max guards against
      // rounding just below zero.
      const float nr = std::sqrt(std::max(0.0f, 1 - r.ny * r.ny));
      add_vertex(m, {r.radius * std::cos(a), r.y, r.radius * std::sin(a)}, {nr * std::cos(a), r.ny, nr * std::sin(a)});
    }
  const uint32_t row = kSegments + 1;
  for (uint32_t i = 0; i + 1 < rings.size(); ++i)
    for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s)
      add_quad(m, base + i * row + s, base + i * row + s + 1, base + (i + 1) * row + s + 1, base + (i + 1) * row + s);
}

// A fan from the centre with its own rim vertices, because the side wall's rim normals point
// outwards instead of along y.
void disc(Mesh& m, float y, float ny) {
  const auto centre = static_cast<uint32_t>(m.positions.size());
  add_vertex(m, {0, y, 0}, {0, ny, 0});
  for (int s = 0; s <= kSegments; ++s) {
    const float a = 2 * kPi * static_cast<float>(s) / kSegments;
    add_vertex(m, {0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0});
  }
  for (uint32_t s = 0; s < static_cast<uint32_t>(kSegments); ++s) m.indices.insert(m.indices.end(), {centre, centre + 1 + s, centre + 2 + s});
}

// A capsule of unit diameter and `height` (>= 1) along y; a sphere when height is 1.
void capsule(Mesh& m, float height) {
  std::vector<Ring> rings;
  // Half the length of the straight side: height 2 gives 0.5, so the caps centre on y -0.5 and 0.5
  // and the shape spans -1 to 1.
  const float half = std::max(0.0f, height * 0.5f - 0.5f);
  constexpr int kCap = 6;
  for (int i = 0; i <= kCap; ++i) {
    const float t = -kPi / 2 + (kPi / 2) * static_cast<float>(i) / kCap;
    rings.push_back({0.5f * std::cos(t), -half + 0.5f * std::sin(t), std::sin(t)});
  }
  // The equator ring is repeated at the upper cap's base; the strip between the two equators is
  // the straight side, which collapses to nothing when height is 1.
  for (int i = 0; i <= kCap; ++i) {
    const float t = (kPi / 2) * static_cast<float>(i) / kCap;
    rings.push_back({0.5f * std::cos(t), half + 0.5f * std::sin(t), std::sin(t)});
  }
  lathe(m, rings);
}

}  // namespace

bool is_primitive(std::string_view name) {
  for (auto p : kPrimitives)
    if (p == name) return true;
  return false;
}

// Works on a local mesh, so out is left untouched when the name is unknown.
bool make_primitive(std::string_view name, Vec3 size, Vec3 offset, Mesh& out) {
  Mesh m;
  Vec3 scale_by = size;
  if (name == "box") {
    box(m);
  } else if (name == "sphere") {
    capsule(m, 1);
  } else if (name == "capsule") {
    // Its caps stay round: built at the size's proportions, then scaled by its width.
    const float width = std::max(size.x, size.z);
    // Size {2, 4, 2} has width 2 and asks for height 4 / 2 = 2; scaling that by 2 gives the 4
    // units wanted. A size.y below the width is raised to a sphere's height, and a zero width
    // avoids the division.
    capsule(m, width > 0 ? std::max(1.0f, size.y / width) : 1.0f);
    scale_by = {size.x, width, size.z};
  } else if (name == "cylinder") {
    lathe(m, {{0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}});
    disc(m, 0.5f, 1);
    disc(m, -0.5f, -1);
  } else if (name == "plane") {
    for (auto [x, z] : {std::pair{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) add_vertex(m, {x, 0, z}, Vec3::up());
    add_quad(m, 0, 1, 2, 3);
  } else {
    return false;
  }
  for (Vec3& p : m.positions) p = scale(p, scale_by) + offset;
  // Normals of a scaled shape follow the inverse scale.
  for (Vec3& n : m.normals) {
    // A zero scale on an axis drops that component instead of dividing by it. A box of size {1, 0,
    // 1} would lose its up normal entirely, so the unscaled normal is kept there.
    const Vec3 inv{scale_by.x != 0 ? n.x / scale_by.x : 0, scale_by.y != 0 ? n.y / scale_by.y : 0, scale_by.z != 0 ? n.z / scale_by.z : 0};
    n = inv.length_squared() > 0 ? inv.normalized() : n;
  }
  out = std::move(m);
  return true;
}

const Mesh* MeshLibrary::mesh_for(const Renderer& r, std::string& error) {
  if (r.mesh.empty()) {
    // No mesh named: the object's own vertices, which its run-time colliders read, as the box
    // around them.
    const auto* holder = r.object().get_component<MeshHolder>();
    if (!holder || holder->vertices.empty()) return nullptr;
    const Bounds b = holder->bounds();
    // The key holds the box itself, so objects with equal bounds share one mesh, and changed
    // vertices that move the bounds lead to another entry.
    const std::string key = fmt::format("holder|{}|{}", to_string(b.size()), to_string(b.centre()));
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
      Entry e;
      e.mesh = std::make_unique<Mesh>();
      make_primitive("box", b.size(), b.centre(), *e.mesh);
      e.mesh->id = next_id_++;
      it = meshes_.emplace(key, std::move(e)).first;
    }
    return it->second.mesh.get();
  }
  const std::string key = is_primitive(r.mesh) ? fmt::format("{}|{}|{}", r.mesh, to_string(r.meshSize), to_string(r.meshOffset))
                                               : fmt::format("{}|{}", r.mesh, to_string(r.meshSize));
  auto it = meshes_.find(key);
  const bool fresh = it == meshes_.end();
  // References into a std::map survive later insertions, so the entry stays valid as the cache
  // grows.
  const Entry& e = fresh ? load(key, r) : it->second;
  if (e.mesh) return e.mesh.get();
  // Reported by the first object that asks; the others draw nothing quietly.
  if (fresh) error = fmt::format("{}: Renderer.mesh: {}", r.object().path(), e.error);
  return nullptr;
}

// Stores an entry whatever the outcome: a mesh on success, otherwise the error text with a null
// mesh. A later set_root does not retry keys already stored.
const MeshLibrary::Entry& MeshLibrary::load(const std::string& key, const Renderer& r) {
  Entry e;
  auto m = std::make_unique<Mesh>();
  // Only picks the error message: "whel" is reported as an unknown primitive, "whel.obj" goes on
  // to the file checks.
  const bool looks_like_file = r.mesh.find('.') != std::string::npos || r.mesh.find('/') != std::string::npos;
  if (is_primitive(r.mesh)) {
    make_primitive(r.mesh, r.meshSize, r.meshOffset, *m);
  } else if (!looks_like_file) {
    e.error = fmt::format("unknown primitive \"{}\" (known: box, sphere, capsule, cylinder, plane, or a mesh file)", r.mesh);
  } else if (r.mesh.find("..") != std::string::npos || std::filesystem::path(r.mesh).is_absolute()) {
    e.error = fmt::format("mesh file \"{}\" must be a path inside resources/", r.mesh);
  } else {
    const auto file = root_ / r.mesh;
    std::string why;
    if (detail::read_obj(file, *m, why)) {
      for (Vec3& p : m->positions) p = scale(p, r.meshSize) + r.meshOffset;
    } else {
      e.error = fmt::format("mesh file {}: {}", file.string(), why);
    }
  }
  if (e.error.empty()) {
    // Holder boxes draw from the same counter, so ids are unique across the cache; counting from 1
    // leaves 0 for meshes made outside it.
    m->id = next_id_++;
    e.mesh = std::move(m);
  }
  return meshes_.emplace(key, std::move(e)).first->second;
}

}  // namespace wy
