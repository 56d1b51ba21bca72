/*
 * Loads a mesh by giving each face corner a vertex of its own, so corners that share a position
 * can still have different normals. Normals missing from the file are first stored as zero and
 * then replaced by the flat normal of their triangle. The mesh passed in should be empty, since
 * corners are appended, and after a failure it may hold the part read so far.
 */
#include "platform/render/detail/obj_reader.h"

#include <fmt/format.h>
#include <tiny_obj_loader.h>

namespace wy::detail {

bool read_obj(const std::filesystem::path& file, Mesh& out, std::string& error) {
  tinyobj::ObjReaderConfig config;
  config.triangulate = true;
  config.vertex_color = false;
  config.mtl_search_path = "";  // colours come from the materials, not the file
  tinyobj::ObjReader reader;
  if (!reader.ParseFromFile(file.string(), config)) {
    std::string why = reader.Error();
    while (!why.empty() && (why.back() == '\n' || why.back() == '\r')) why.pop_back();
    error = why.empty() ? "cannot read the file" : why;
    return false;
  }
  const auto& attrib = reader.GetAttrib();
  const size_t vertex_count = attrib.vertices.size() / 3;
  const size_t normal_count = attrib.normals.size() / 3;
  for (const auto& shape : reader.GetShapes()) {
    for (const auto& idx : shape.mesh.indices) {
      if (idx.vertex_index < 0 || static_cast<size_t>(idx.vertex_index) >= vertex_count) {
        // OBJ counts vertices from 1, hence the + 1 in the message.
        error = fmt::format("face of \"{}\" points at vertex {} of {}", shape.name, idx.vertex_index + 1, vertex_count);
        return false;
      }
      const float* v = &attrib.vertices[static_cast<size_t>(idx.vertex_index) * 3];
      out.positions.push_back({v[0], v[1], v[2]});
      if (idx.normal_index >= 0 && static_cast<size_t>(idx.normal_index) < normal_count) {
        const float* n = &attrib.normals[static_cast<size_t>(idx.normal_index) * 3];
        out.normals.push_back(Vec3{n[0], n[1], n[2]}.normalized());
      } else {
        out.normals.push_back({});
      }
      // The size is taken before the push, so indices run 0, 1, 2 and stay in step with the
      // positions.
      out.indices.push_back(static_cast<uint32_t>(out.indices.size()));
    }
  }
  if (out.indices.empty()) {
    error = "no faces";
    return false;
  }
  // Faces without normals in the file get their flat normal.
  for (size_t t = 0; t + 2 < out.positions.size(); t += 3) {
    // Three corners in a row form one triangle, as the reader was told to triangulate. A zero
    // length marks a normal to fill in.
    Vec3 flat = cross(out.positions[t + 1] - out.positions[t], out.positions[t + 2] - out.positions[t]).normalized();
    for (size_t k = t; k < t + 3; ++k)
      if (out.normals[k].length_squared() == 0) out.normals[k] = flat;
  }
  return true;
}

}  // namespace wy::detail
