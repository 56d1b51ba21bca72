#include "platform/render/detail/world_draw.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/outline.h"
#include "platform/render/particle_effect.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"

namespace wy::detail {
namespace {

// Must match the size of the u_point_ arrays in kLitFragment; raising one without the other leaves
// lights out or writes past the arrays.
constexpr int kMaxPointLights = 8;

// The outline offset is multiplied by clip.w so that the later perspective divide cancels it,
// leaving u_inflate in normalized device units. A normal pointing straight along the view has
// almost no screen direction, hence the length test before normalize.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform float u_inflate;
out vec3 v_world;
out vec3 v_normal;
void main() {
  vec4 world = u_model * vec4(a_pos, 1.0);
  v_world = world.xyz;
  v_normal = normalize(u_normal_matrix * a_normal);
  vec4 clip = u_view_proj * world;
  // Outlines grow in screen space, so their width is in pixels at any distance.
  vec4 clip_n = u_view_proj * vec4(world.xyz + v_normal, 1.0);
  vec2 dir = clip_n.xy / max(clip_n.w, 1e-4) - clip.xy / max(clip.w, 1e-4);
  if (u_inflate > 0.0 && length(dir) > 1e-6) clip.xy += normalize(dir) * u_inflate * clip.w;
  gl_Position = clip;
}
)";

// Reads only location 0, so the vertex arrays built by upload for the lit program serve here
// unchanged.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
uniform mat4 u_model;
uniform mat4 u_view_proj;
void main() { gl_Position = u_view_proj * u_model * vec4(a_pos, 1.0); }
)";

// Depth is written without any fragment output, and the shadow framebuffer has no colour to write.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Texels per side: 1024 across 60 m makes each about 6 cm wide, the grain of shadow edges.
constexpr int kShadowSize = 1024;
constexpr float kShadowHalf = 30;  // metres around the view's focus that cast and take shadows
// The way the light travels, from sun to ground, so the shader negates it to get the direction
// towards the sun. Kept at unit length because the dot products rely on it.
const Vec3 kSunDir = Vec3{0.35f, -0.8f, 0.45f}.normalized();

// Points outside the shadow map count as lit, so shadows end at its border. The depth bias keeps a
// surface from shadowing itself: 0.0015 when facing the sun, rising to 0.004 at a grazing angle.
// Point lights fade with the square of the remaining range, so at half range a quarter is left.
// Emission is added after lighting and does not depend on it.
const char* kLitFragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
uniform vec4 u_color;
uniform vec4 u_emission;
uniform vec3 u_eye;
uniform vec3 u_sun_dir;
uniform vec3 u_sun_color;
uniform float u_ambient;
uniform int u_point_count;
uniform vec3 u_point_pos[8];
uniform vec3 u_point_color[8];
uniform float u_point_range[8];
uniform int u_unlit;
uniform int u_shadows;
uniform mat4 u_light_vp;
uniform sampler2DShadow u_shadow_map;
out vec4 frag;
// The sun's share that reaches this point: 1 lit, 0 in shadow, soft at edges (4 taps).
float sunlit(vec3 n) {
  if (u_shadows == 0) return 1.0;
  vec4 p = u_light_vp * vec4(v_world, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
  float bias = max(0.004 * (1.0 - dot(n, -u_sun_dir)), 0.0015);
  vec2 texel = 1.0 / vec2(textureSize(u_shadow_map, 0));
  float lit = 0.0;
  for (int i = 0; i < 4; ++i) {
    vec2 o = vec2(float(i % 2) - 0.5, float(i / 2) - 0.5) * texel;
    lit += texture(u_shadow_map, vec3(q.xy + o, q.z - bias));
  }
  return lit * 0.25;
}
vec3 blinn(vec3 n, vec3 l, vec3 v, vec3 c) {
  float diff = max(dot(n, l), 0.0);
  float specular = diff > 0.0 ? pow(max(dot(n, normalize(l + v)), 0.0), 32.0) * 0.25 : 0.0;
  return c * (diff * u_color.rgb + vec3(specular));
}
void main() {
  if (u_unlit == 1) { frag = u_color; return; }
  vec3 v = normalize(u_eye - v_world);
  vec3 n = normalize(v_normal);
  if (dot(n, v) < 0.0) n = -n;  // both faces lit: files differ in winding
  vec3 c = u_ambient * u_color.rgb + blinn(n, -u_sun_dir, v, u_sun_color) * sunlit(n);
  for (int i = 0; i < u_point_count; ++i) {
    vec3 d = u_point_pos[i] - v_world;
    float fall = clamp(1.0 - length(d) / u_point_range[i], 0.0, 1.0);
    if (fall > 0.0) c += blinn(n, normalize(d), v, u_point_color[i]) * fall * fall;
  }
  frag = vec4(c + u_emission.rgb, u_color.a);
}
)";

// Alpha multiplies too: a mesh at 0.5 with a material at 0.5 ends at 0.25.
Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Climbs to the root on every call, so the cost grows with nesting. The parent stands on the left,
// which applies the child's own transform first.
Mat4 world_matrix(const SceneObject& o) {
  Mat4 local = Mat4::trs(o.local_position(), o.local_rotation(), o.local_scale());
  return o.parent() ? world_matrix(*o.parent()) * local : local;
}

// The clamp keeps an out-of-range level inside the table: -1 reads 0.55, the same as level 0.
float ambient_for(const QualitySettings& q) {
  static constexpr float kAmbient[QualitySettings::kLevels] = {0.55f, 0.45f, 0.40f};
  return kAmbient[std::clamp(q.level(), 0, QualitySettings::kLevels - 1)];
}

}  // namespace

// Writes to the bound program, so lit_.use() must come first.
void WorldDraw::set_model(const Mat4& m) {
  // The inverse transpose of the upper 3x3 carries normals under non-uniform scale.
  float a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = m.at(r, c);
  const float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                    a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  // Identity is the fallback for a matrix flattened to almost no volume, which has no usable
  // inverse; normals then stay finite but are not rotated.
  float n[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (std::abs(det) > 1e-12f) {
    // Cofactors over the determinant: the inverse transposed, column-major for GL.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        // Taking the next two rows and columns cyclically builds the cofactor's sign in, so no
        // separate plus or minus is needed. For r=0, c=1 this gives a12*a20 - a10*a22.
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        // For a scale of (2, 1, 1) det is 2, so n[0] becomes 1/2 and n[4] becomes 2/2 = 1: normals
        // shrink along the stretched axis.
        n[c * 3 + r] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
      }
  }
  lit_.set("u_model", m);
  glUniformMatrix3fv(lit_.at("u_normal_matrix"), 1, GL_FALSE, n);
}

// Needs the GL context still current. The zero checks cover an init that failed before these
// objects were made.
WorldDraw::~WorldDraw() {
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_tex_) glDeleteTextures(1, &shadow_tex_);
  for (auto& [id, g] : gpu_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
  }
}

// On failure error holds the reason and false is returned; whatever was already created is left
// for the destructor. Leaves framebuffer 0 bound.
bool WorldDraw::init(std::string& error) {
  if (!lit_.build(kLitVertex, kLitFragment, error) || !depth_.build(kDepthVertex, kDepthFragment, error)) return false;
  glGenTextures(1, &shadow_tex_);
  glBindTexture(GL_TEXTURE_2D, shadow_tex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // With depth comparison on, linear filtering blends comparison results rather than depths, which
  // softens each of the shader's four taps further.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // sampler2DShadow needs comparison mode; its results are undefined without it. LEQUAL yields 1
  // where the point is no farther from the sun than the stored depth, meaning lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_tex_, 0);
  // With no colour attachment, draw and read buffers must be off or the framebuffer may count as
  // incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) error = "the shadow map's framebuffer is incomplete";
  return ok;
}

// Returns the sun's view-projection, which the lit shader needs to look up the same map. The sun's
// eye sits 100 m back from the focus with a 200 m range, so casters well above and below the focus
// fit. Leaves depth_ as the bound program.
Mat4 WorldDraw::draw_shadow_map(const std::vector<Item>& casters, Vec3 focus) {
  // One map around what the camera looks at, from the sun.
  const Mat4 light = Mat4::orthographic(kShadowHalf, kShadowHalf, 0.1f, 200) * Mat4::view(focus - kSunDir * 100, look_rotation(kSunDir));
  // The scene may be going to a framebuffer other than 0, so the target and viewport are saved
  // here and put back at the end.
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  depth_.use();
  depth_.set("u_view_proj", light);
  for (const Item& it : casters) {
    depth_.set("u_model", it.model);
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  return light;
}

// An id already known returns its old buffers without looking at the mesh, so changed geometry
// needs a new id or its entry erased. Normals must be as many as positions. Items keep the address
// of the result, so later inserts into gpu_ must not move it.
const WorldDraw::Gpu& WorldDraw::upload(const Mesh& m) {
  auto it = gpu_.find(m.id);
  if (it != gpu_.end()) return it->second;
  Gpu g;
  std::vector<float> data;
  data.reserve(m.positions.size() * 6);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 p = m.positions[i], n = m.normals[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &g.ibo);
  // Bound while the vertex array is bound, because that array records the index buffer; draws then
  // need only glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // Six floats per vertex: position at byte 0, normal at byte 12, stride 24, at the locations the
  // shaders declare.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  g.count = static_cast<GLsizei>(m.indices.size());
  return gpu_.emplace(m.id, g).first->second;
}

// Final alpha decides the list: below 0.999 an item is see-through, which costs it its shadow and
// its depth writes. Uploads meshes on the way, so a mesh's first appearance does its GPU work
// here.
void WorldDraw::collect(World& w, const Camera& cam, std::vector<Item>& opaque, std::vector<Item>& clear) {
  MeshLibrary& meshes = w.get<MeshLibrary>();
  for (Renderer* r : w.find_components<Renderer>()) {
    if (!r->enabled() || r->mesh.empty() || !cam.shows_layer(r->object().layer())) continue;
    std::string error;
    const Mesh* m = meshes.mesh_for(*r, error);
    if (!m) {
      if (!error.empty()) w.log().error("{}", error);  // the library fails a name once, so once
      continue;
    }
    Item it{r, &upload(*m), world_matrix(r->object()), r->meshColor, {0, 0, 0, 1}, 0, {}};
    if (auto mat = const_cast<Renderer*>(r)->material()) {
      it.color = mul(it.color, mat->color());
      it.emission = mat->emission();
    }
    if (auto* o = r->object().get_component<Outline>(); o && o->shown()) {
      // At least one pixel, since later passes take a width above zero as the sign that an item is
      // outlined.
      it.outline_width = std::max(1.0f, o->width);
      it.outline_color = o->color;
    }
    (it.color.a < 0.999f ? clear : opaque).push_back(it);
  }
}

void WorldDraw::draw_items(const std::vector<Item>& items) {
  for (const Item& it : items) {
    set_model(it.model);
    lit_.set("u_color", it.color);
    lit_.set("u_emission", it.emission);
    // Pixels that pass the depth test take this reference value: 1 for an outlined item, 0 for a
    // plain one drawn over it.
    glStencilFunc(GL_ALWAYS, it.outline_width > 0 ? 1 : 0, 0xFF);
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawn;
  }
}

// Every silhouette is marked before any rim is drawn, so overlapping outlined objects get one rim
// around their union instead of rims across each other. Relies on the stencil test and replace
// operation set in draw_camera.
void WorldDraw::draw_outlines(const std::vector<Item>& items, int width, int height) {
  // The grown shape where the object itself is not: a rim, seen through whatever hides it. The
  // object's whole silhouette is marked first, hidden parts included, so only the rim shows.
  glDisable(GL_DEPTH_TEST);
  // Only the stencil changes in this pass: colour is masked, and switching the depth test off also
  // stops depth writes.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glStencilFunc(GL_ALWAYS, 1, 0xFF);
  for (const Item& it : items) {
    if (it.outline_width <= 0) continue;
    set_model(it.model);
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
  }
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
  // Rims must not mark the stencil themselves. The mask is reopened below because glClear obeys it
  // too, and the next camera has to clear the stencil.
  glStencilMask(0);
  lit_.set("u_unlit", 1);
  for (const Item& it : items) {
    if (it.outline_width <= 0) continue;
    // Device coordinates span 2 across the window, so 3 pixels on a 600-pixel shorter side give 2
    // * 3 / 600 = 0.01. Along a longer side the same value covers more pixels.
    lit_.set("u_inflate", 2 * it.outline_width / static_cast<float>(std::min(width, height)));
    set_model(it.model);
    lit_.set("u_color", Color{it.outline_color.r, it.outline_color.g, it.outline_color.b, 1});
    glBindVertexArray(it.gpu->vao);
    glDrawElements(GL_TRIANGLES, it.gpu->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawn;
    ++stats_.outlined;
  }
  lit_.set("u_unlit", 0);
  lit_.set("u_inflate", 0.0f);
  glStencilMask(0xFF);
  glEnable(GL_DEPTH_TEST);
}

// Takes the first eight enabled lights in the order found, not the nearest; the rest are ignored.
// Skipped lights use no index, so the filled slots stay contiguous.
void WorldDraw::set_point_lights(World& w) {
  int points = 0;
  for (Light* l : w.find_components<Light>()) {
    if (!l->enabled() || points == kMaxPointLights) continue;
    const std::string i = std::to_string(points++);
    const Vec3 p = l->object().position();
    glUniform3f(lit_.at(("u_point_pos[" + i + "]").c_str()), p.x, p.y, p.z);
    glUniform3f(lit_.at(("u_point_color[" + i + "]").c_str()), l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity);
    // The shader divides by the range, so zero must not reach it.
    glUniform1f(lit_.at(("u_point_range[" + i + "]").c_str()), std::max(0.01f, l->range));
  }
  lit_.set("u_point_count", points);
}

void WorldDraw::draw_camera(World& w, const Camera& cam, int width, int height, bool first) {
  const SceneObject& co = cam.object();
  // A window of zero height gets a square aspect instead of a division by zero.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  eye_ = co.position();
  view_proj_ = Mat4::perspective(cam.fieldOfView, aspect, cam.nearClip, cam.farClip) * Mat4::view(eye_, co.rotation());
  // The first camera clears colour whatever its setting, or the previous frame would show through.
  // Later ones may keep the picture but still clear depth, so they draw over it.
  if (first || cam.clearsColor) {
    const Color bg = cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  } else {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  std::vector<Item> opaque, clear;
  collect(w, cam, opaque, clear);
  const bool shadows = w.get<QualitySettings>().shadows != ShadowMode::off;
  // The focus lies 30 * 0.6 = 18 m ahead of the eye, which spends more of the map on what is in
  // view. Only opaque items cast.
  const Mat4 light = shadows ? draw_shadow_map(opaque, eye_ + co.forward() * (kShadowHalf * 0.6f)) : Mat4{};
  // Has to follow the shadow pass, which leaves its own program bound; the uniforms below go to
  // whichever program is current.
  lit_.use();
  lit_.set("u_shadows", shadows ? 1 : 0);
  lit_.set("u_light_vp", light);
  // The sampler takes a texture unit number, not a texture name. Unit 0 is made active again
  // afterwards.
  lit_.set("u_shadow_map", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_tex_);
  glActiveTexture(GL_TEXTURE0);
  lit_.set("u_view_proj", view_proj_);
  lit_.set("u_eye", eye_);
  lit_.set("u_sun_dir", kSunDir);
  lit_.set("u_sun_color", Vec3{0.75f, 0.72f, 0.66f});
  lit_.set("u_ambient", ambient_for(w.get<QualitySettings>()));
  lit_.set("u_unlit", 0);
  lit_.set("u_inflate", 0.0f);
  set_point_lights(w);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  glDisable(GL_BLEND);
  draw_items(opaque);
  // See-through ones last, farthest first, over what they cover.
  std::sort(clear.begin(), clear.end(), [&](const Item& a, const Item& b) {
    // Column 3 of the model matrix is the object's origin, so order goes by origins, not by
    // individual triangles. Squared distances sort the same as true ones.
    return (Vec3{a.model.at(0, 3), a.model.at(1, 3), a.model.at(2, 3)} - eye_).length_squared() >
           (Vec3{b.model.at(0, 3), b.model.at(1, 3), b.model.at(2, 3)} - eye_).length_squared();
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through items are still hidden by opaque ones but do not block each other. Must be turned
  // back on, since clearing depth obeys this mask as well.
  glDepthMask(GL_FALSE);
  draw_items(clear);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  opaque.insert(opaque.end(), clear.begin(), clear.end());
  draw_outlines(opaque, width, height);
  draw_stand_ins(w, cam);
  if (show_colliders) draw_colliders(w, cam);
  glDisable(GL_STENCIL_TEST);
  glBindVertexArray(0);
}

void WorldDraw::draw_colliders(World& w, const Camera& cam) {
  // Debugging: every enabled collider as a see-through shape, triggers green, solids magenta.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  lit_.set("u_unlit", 1);
  for (Collider* c : w.find_components<Collider>()) {
    if (!c->enabled() || !cam.shows_layer(c->object().layer())) continue;
    Mesh m;
    // make_primitive is given full extents, so radii are doubled: a sphere of radius 0.5 becomes 1
    // across. Other collider kinds are skipped.
    if (auto* b = dynamic_cast<BoxCollider*>(c)) make_primitive("box", b->size(), c->center(), m);
    else if (auto* sp = dynamic_cast<SphereCollider*>(c)) make_primitive("sphere", Vec3::one() * (2 * sp->radius()), c->center(), m);
    else if (auto* cp = dynamic_cast<CapsuleCollider*>(c)) make_primitive("capsule", {2 * cp->radius(), cp->height(), 2 * cp->radius()}, c->center(), m);
    else continue;
    // Shapes come and go with their colliders: drawn from a buffer used once.
    m.id = ~uint64_t{0} - 1;
    // All colliders share this one id, so the entry must be erased before the next, or upload
    // would hand back the previous shape.
    const Gpu& g = upload(m);
    set_model(world_matrix(c->object()));
    lit_.set("u_color", c->is_trigger() ? Color{0.2f, 1, 0.3f, 0.25f} : Color{1, 0.2f, 1, 0.25f});
    glBindVertexArray(g.vao);
    glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    // g refers into gpu_, so its buffers are deleted before the entry is erased.
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    gpu_.erase(m.id);
  }
  lit_.set("u_unlit", 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void WorldDraw::draw_stand_ins(World& w, const Camera& cam) {
  // A playing particle effect shows as a bright flake cluster where it plays.
  Mesh flake;
  for (ParticleEffect* p : w.find_components<ParticleEffect>()) {
    if (!p->enabled() || !p->is_emitting() || !cam.shows_layer(p->object().layer())) continue;
    if (flake.positions.empty()) {
      make_primitive("sphere", {0.12f, 0.12f, 0.12f}, {}, flake);
      // A fixed id, different from the one colliders use, lets the GPU copy be reused from frame
      // to frame although the mesh is rebuilt here.
      flake.id = ~uint64_t{0};
    }
    const Gpu& g = upload(flake);
    lit_.set("u_unlit", 1);
    lit_.set("u_color", Color{1.0f, 0.85f, 0.4f, 1});
    const Vec3 at = p->object().position();
    for (int k = 0; k < 5; ++k) {
      // 1.2566 radians is a fifth of a turn, spacing the five flakes evenly; each sits 0.1 above
      // the last, and world time spins the ring.
      const float a = static_cast<float>(k) * 1.2566f + static_cast<float>(w.time()) * 2;
      set_model(Mat4::trs(at + Vec3{0.2f * std::cos(a), 0.1f * static_cast<float>(k), 0.2f * std::sin(a)}, {}, Vec3::one()));
      glBindVertexArray(g.vao);
      glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    }
    lit_.set("u_unlit", 0);
  }
}

void WorldDraw::draw(World& w, int width, int height) {
  stats_ = {};
  std::vector<Camera*> cams;
  for (Camera* c : w.find_components<Camera>())
    if (c->enabled()) cams.push_back(c);
  // Stable, so cameras of equal depth keep the order they were found in and do not swap between
  // frames.
  std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  glViewport(0, 0, width, height);
  // With no camera the window still gets a plain dark clear, and the statistics stay at zero.
  if (cams.empty()) {
    glClearColor(0.08f, 0.08f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return;
  }
  for (size_t i = 0; i < cams.size(); ++i) draw_camera(w, *cams[i], width, height, i == 0);
  stats_.cameras = static_cast<int>(cams.size());
}

}  // namespace wy::detail
