#pragma once
// Shader programs and the small matrix type the backend hands to them.
#include <array>
#include <string>

#include "platform/core/math.h"
#include "platform/render/detail/gl.h"

namespace wy::detail {

// Column-major, as GL reads it.
struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Mat4 operator*(const Mat4& o) const;
  Vec3 transform_point(Vec3 p) const;
  static Mat4 trs(Vec3 t, Quat r, Vec3 s);
  // Left-handed view space (z forward) into GL clip space.
  static Mat4 perspective(float fov_y_degrees, float aspect, float near_clip, float far_clip);
  static Mat4 orthographic(float half_w, float half_h, float near_clip, float far_clip);
  // Inverse of a rigid pose.
  static Mat4 view(Vec3 eye, Quat rotation);
};

class Program {
 public:
  Program() = default;
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program();
  bool build(const char* vertex, const char* fragment, std::string& error);
  void use() const { glUseProgram(id_); }
  GLint at(const char* name) const { return glGetUniformLocation(id_, name); }
  void set(const char* name, const Mat4& m) const { glUniformMatrix4fv(at(name), 1, GL_FALSE, m.m.data()); }
  void set(const char* name, Vec3 v) const { glUniform3f(at(name), v.x, v.y, v.z); }
  void set(const char* name, Color c) const { glUniform4f(at(name), c.r, c.g, c.b, c.a); }
  void set(const char* name, float f) const { glUniform1f(at(name), f); }
  void set(const char* name, int i) const { glUniform1i(at(name), i); }

 private:
  GLuint id_ = 0;
};

}  // namespace wy::detail
