/*
 * Hands seven physics types to the shared TypeRegistry with one add call each; no guard stops a
 * second run, so repeat calls rely on add.
 */
#include "platform/physics/register.h"

#include "platform/core/reflection.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigid_body.h"

namespace wy {

void register_physics_types() {
  auto& r = TypeRegistry::instance();
  r.add<RigidBody>();
  r.add<BoxCollider>();
  r.add<SphereCollider>();
  r.add<CapsuleCollider>();
  r.add<MeshCollider>();
  r.add<CharacterMover>();
  r.add<PhysicsSettings>();
}

}  // namespace wy
