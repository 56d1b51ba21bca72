#pragma once
// Draws one world's renderers from each active camera, in camera depth order.
#include <map>
#include <string>
#include <vector>

#include "platform/render/detail/gl_program.h"
#include "platform/render/mesh.h"

namespace wy {
class Camera;
class Renderer;
class World;
}  // namespace wy

namespace wy::detail {

struct WorldDrawStats {
  int cameras = 0;
  int drawn = 0;     // renderer draws, outlines included
  int outlined = 0;
};

class WorldDraw {
 public:
  WorldDraw() = default;
  WorldDraw(const WorldDraw&) = delete;
  WorldDraw& operator=(const WorldDraw&) = delete;
  ~WorldDraw();
  bool init(std::string& error);
  // Into the bound framebuffer of the given size.
  void draw(World& w, int width, int height);
  const WorldDrawStats& stats() const { return stats_; }
  bool show_colliders = false;

 private:
  struct Gpu {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
  };
  struct Item {
    const Renderer* renderer;
    const Gpu* gpu;
    Mat4 model;
    Color color;
    Color emission;
    float outline_width;  // 0: none
    Color outline_color;
  };
  const Gpu& upload(const Mesh& m);
  void collect(World& w, const Camera& cam, std::vector<Item>& opaque, std::vector<Item>& clear);
  void draw_camera(World& w, const Camera& cam, int width, int height, bool first);
  void draw_items(const std::vector<Item>& items);
  void draw_outlines(const std::vector<Item>& items, int width, int height);
  void draw_stand_ins(World& w, const Camera& cam);
  void draw_colliders(World& w, const Camera& cam);
  void set_model(const Mat4& m);
  void set_point_lights(World& w);
  // The sun's view of the casters into the shadow map; returns its view-projection.
  Mat4 draw_shadow_map(const std::vector<Item>& casters, Vec3 focus);
  Program lit_;
  Program depth_;
  GLuint shadow_fbo_ = 0, shadow_tex_ = 0;
  std::map<uint64_t, Gpu> gpu_;
  WorldDrawStats stats_;
  Mat4 view_proj_;
  Vec3 eye_;
};

}  // namespace wy::detail
