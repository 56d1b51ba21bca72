/*
 * Builds the matrices that place, view and project geometry, and turns shader sources into a
 * linked GL program. Matrices act on column vectors, so in a product the right-hand one applies
 * first. The program part needs a current GL context, from build() to the destructor.
 */
#include "platform/render/detail/gl_program.h"

#include <cmath>

namespace wy::detail {

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

// Takes w as 1 and drops the resulting w, so it suits poses but not perspective matrices, which
// need a divide.
Vec3 Mat4::transform_point(Vec3 p) const {
  return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
          at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
          at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Each column is a scaled axis after rotation, so points are scaled, then rotated, then moved.
Mat4 Mat4::trs(Vec3 t, Quat r, Vec3 s) {
  Mat4 out;
  const Vec3 axes[3] = {r * Vec3{s.x, 0, 0}, r * Vec3{0, s.y, 0}, r * Vec3{0, 0, s.z}};
  for (int c = 0; c < 3; ++c) {
    out.at(0, c) = axes[c].x;
    out.at(1, c) = axes[c].y;
    out.at(2, c) = axes[c].z;
  }
  out.at(0, 3) = t.x;
  out.at(1, 3) = t.y;
  out.at(2, 3) = t.z;
  return out;
}

// Row 3 copies z into w for the divide. With n = 1 and f = 3, z = 1 gives -1 / 1 = -1 and z = 3
// gives 3 / 3 = 1. The planes must differ.
Mat4 Mat4::perspective(float fov_y_degrees, float aspect, float n, float f) {
  Mat4 p;
  const float t = 1.0f / std::tan(fov_y_degrees * kDeg2Rad * 0.5f);
  p.at(0, 0) = t / aspect;
  p.at(1, 1) = t;
  p.at(2, 2) = (f + n) / (f - n);
  p.at(2, 3) = -2 * f * n / (f - n);
  p.at(3, 2) = 1;
  p.at(3, 3) = 0;
  return p;
}

Mat4 Mat4::orthographic(float hw, float hh, float n, float f) {
  Mat4 p;
  p.at(0, 0) = 1 / hw;
  p.at(1, 1) = 1 / hh;
  p.at(2, 2) = 2 / (f - n);
  p.at(2, 3) = -(f + n) / (f - n);
  return p;
}

Mat4 Mat4::view(Vec3 eye, Quat rotation) {
  const Quat inv = rotation.inverse();
  Mat4 v = trs({}, inv, Vec3::one());
  // The eye offset is rotated too, because the inverse undoes the move before the rotation.
  const Vec3 t = inv * (-eye);
  v.at(0, 3) = t.x;
  v.at(1, 3) = t.y;
  v.at(2, 3) = t.z;
  return v;
}

Program::~Program() {
  if (id_) glDeleteProgram(id_);
}

namespace {

GLuint compile(GLenum kind, const char* text, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

bool Program::build(const char* vertex, const char* fragment, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, vertex, error);
  if (!v) return false;
  GLuint f = compile(GL_FRAGMENT_SHADER, fragment, error);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // GL keeps an attached shader until its program goes, so marking both for deletion here is
  // enough on either outcome.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id_, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    return false;
  }
  return true;
}

}  // namespace wy::detail
