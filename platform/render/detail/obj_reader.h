#pragma once
// Wavefront OBJ files through tinyobjloader: triangles with per-vertex normals.
#include <filesystem>
#include <string>

#include "platform/render/mesh.h"

namespace wy::detail {

bool read_obj(const std::filesystem::path& file, Mesh& out, std::string& error);

}  // namespace wy::detail
