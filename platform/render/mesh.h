#pragma once
// The triangles an object draws, in the object's frame: built from a primitive or read from a
// mesh file, cached per world by name. The window backend uploads them; tools and colliders
// can read the same vertices.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace wy {

class Renderer;

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;     // one per position
  std::vector<uint32_t> indices;  // triangles
  // Stable for the cache's lifetime: backends key their uploaded buffers on it.
  uint64_t id = 0;
};

// The names of the built-in primitives.
bool is_primitive(std::string_view name);
// A unit-sized primitive scaled to `size` and moved by `offset`; false for an unknown name.
bool make_primitive(std::string_view name, Vec3 size, Vec3 offset, Mesh& out);

// Meshes of one world (world.get<MeshLibrary>()): primitives by name and size, mesh files by
// path under the resource folder. A failure is remembered, so it is reported once per name.
class MeshLibrary {
 public:
  void set_root(std::filesystem::path resources) { root_ = std::move(resources); }
  const std::filesystem::path& root() const { return root_; }
  // The renderer's mesh, or null when it draws none or its mesh cannot be made; then, the
  // first time that mesh is asked for, `error` names what and where (object path, file). A
  // renderer naming no mesh draws the box round its object's MeshHolder vertices, if any.
  const Mesh* mesh_for(const Renderer& r, std::string& error);
  size_t size() const { return meshes_.size(); }

 private:
  struct Entry {
    std::unique_ptr<Mesh> mesh;
    std::string error;
  };
  const Entry& load(const std::string& key, const Renderer& r);
  std::filesystem::path root_;
  std::map<std::string, Entry, std::less<>> meshes_;
  uint64_t next_id_ = 1;
};

}  // namespace wy
