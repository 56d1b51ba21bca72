#pragma once
// The physics of one world: bodies, colliders, trigger contacts, ray and line casts, collider
// taps. It steps at the core clock's fixed physics step, right after the physics-tick hooks,
// and delivers trigger contacts right after each step. Reached as world.get<PhysicsWorld>().
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace wy {

class Collider;
class RigidBody;
class PhysicsSettings;
class CharacterMover;

constexpr uint32_t kAllLayers = 0xffffffffu;
// Trigger zones that are not ray targets sit on this layer.
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

enum class TriggerHits { use_settings, collide, ignore };

struct QueryFilter {
  uint32_t layer_mask = kDefaultRaycastLayers;
  TriggerHits triggers = TriggerHits::use_settings;
  // Colliders moving with this body are skipped (a car's own wheels looking for the ground).
  const RigidBody* ignore_body = nullptr;
};

struct RaycastHit {
  Ref<Collider> collider;
  Vec3 point{};
  Vec3 normal{};
  float distance = 0;
  // The collider's own object (its tag and name), not the body's root.
  SceneObject* object() const;
  RigidBody* body() const;
};

class PhysicsWorld : public Service {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  void stage(Stage s) override;

  // Nearest hit along the ray within max_distance (0 or less hits nothing). A ray that
  // starts inside a collider does not report that collider.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = kUnlimited,
                                    uint32_t layer_mask = kDefaultRaycastLayers,
                                    TriggerHits triggers = TriggerHits::use_settings);
  std::optional<RaycastHit> raycast(const Ray& ray, float max_distance = kUnlimited,
                                    uint32_t layer_mask = kDefaultRaycastLayers,
                                    TriggerHits triggers = TriggerHits::use_settings);
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                    const QueryFilter& filter);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                      const QueryFilter& filter = {});
  // The first hit on the segment from start to end.
  std::optional<RaycastHit> line_cast(Vec3 start, Vec3 end,
                                      uint32_t layer_mask = kDefaultRaycastLayers,
                                      TriggerHits triggers = TriggerHits::use_settings);
  // A sphere swept along the ray; the first collider it touches.
  std::optional<RaycastHit> sphere_cast(Vec3 origin, float radius, Vec3 direction,
                                        float max_distance, const QueryFilter& filter = {});
  // Colliders overlapping a sphere, in registration order.
  std::vector<Collider*> overlap_sphere(Vec3 center, float radius, const QueryFilter& filter = {});

  // Layer matrix; scene data sets it through PhysicsSettings.
  bool layers_collide(int a, int b) const;
  void ignore_layer_collision(int a, int b, bool ignore = true);
  Vec3 gravity() const;
  void set_gravity(Vec3 g);
  bool queries_hit_triggers() const;

  // Brings the simulation up to date with transforms and colliders changed since the last
  // step. Queries do this on their own; callers rarely need it.
  void sync_transforms();
  // Something changed that the next query must see (collider setters call this).
  void mark_dirty();

  size_t collider_count() const;
  size_t body_count() const;
  uint64_t steps() const;

  // Registration, used by the components.
  void add_collider(Collider& c);
  void remove_collider(Collider& c);
  void add_body(RigidBody& b);
  void remove_body(RigidBody& b);
  void add_settings(PhysicsSettings& s);
  void remove_settings(PhysicsSettings& s);

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy
