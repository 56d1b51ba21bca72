#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"

namespace wy {

class Renderer : public Component {
  WY_COMPONENT(Renderer)
 public:
  static void describe(TypeBuilder<Renderer>& t);
  std::vector<std::string> materialNames;  // the source materials, in slot order
  bool useSharedMaterials = false;         // edits reach every user of the material
  // What the object draws: a primitive ("box", "sphere", "capsule", "cylinder", "plane") of
  // meshSize around meshOffset, or a mesh file under resources/ ("meshes/wheel.obj") scaled by
  // meshSize; empty draws the box round the object's MeshHolder vertices, or nothing.
  // meshColor tints it under the material's own colour.
  std::string mesh;
  Vec3 meshSize = Vec3::one();
  Vec3 meshOffset{};
  Color meshColor{1, 1, 1, 1};

  // This object's materials: per-object instances named "<source> (Instance)", made on first
  // use, or the shared ones when scene data asks for sharing.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material() { auto& m = materials(); return m.empty() ? nullptr : m.front(); }
  std::vector<std::shared_ptr<Material>> shared_materials() const;

 private:
  std::vector<std::shared_ptr<Material>> instances_;
  std::vector<std::string> built_from_;
  bool built_shared_ = false;
};

}  // namespace wy
