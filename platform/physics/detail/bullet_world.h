#pragma once
// Private to platform/physics: the Bullet side of the physics world. Nothing outside this
// folder includes it.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace wy::detail {

inline btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 wy_vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat wy_quat(const btQuaternion& q) { return Quat{q.x(), q.y(), q.z(), q.w()}; }
inline btTransform bt_pose(Vec3 p, Quat q) { return btTransform(bt(q), bt(p)); }
inline bool finite3(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

enum ObjectKind : int { kind_collider = 1, kind_body = 2 };

// Broadphase groups: static colliders pair only with moving bodies; triggers pair with
// nothing (their contacts are found by explicit tests after each step).
enum Group : int { group_dynamic = 1, group_static = 2, group_kinematic = 4, group_trigger = 8 };

struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  uint64_t seq = 0;
  ColliderShape built;  // what the Bullet shape was made from
  bool built_trigger = false;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> standalone;  // when not part of a body
  bool in_world = false;
  int world_layer = -1;  // layer the broadphase proxy was filtered with
  BodyProxy* owner = nullptr;
  bool is_mover = false;
  Vec3 pose_pos{};
  Quat pose_rot{};
  uint64_t synced_stamp = 0;  // transform stamp of its object when last written to Bullet
  int layer() const { return collider->object().layer(); }
  bool trigger() const { return built_trigger; }
};

// Gives Bullet the pose a kinematic body should reach by the end of the step.
struct FollowMotion : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform&) override {}
};

struct BodyConfig {
  float mass = 1;
  bool follower = false;
  int constraints = 0;
  bool gravity = true;
  float drag = 0, angular_drag = 0;
  Vec3 com{};
  bool continuous = false;
  bool operator==(const BodyConfig&) const = default;
};

struct BodyProxy {
  PhysicsWorld::Impl* impl = nullptr;
  RigidBody* body = nullptr;
  uint64_t seq = 0;
  FollowMotion motion;
  std::unique_ptr<btCompoundShape> compound;
  btEmptyShape empty;
  std::unique_ptr<btRigidBody> rb;
  std::vector<ColliderProxy*> children;
  std::vector<btTransform> child_poses;
  bool rebuild = true;
  bool in_world = false;
  int world_layer = -1;
  BodyConfig config;
  bool configured = false;
  Vec3 written_pos{};  // object pose after the last write-back or sync
  Quat written_rot{};
  Vec3 synced_velocity{};
  Vec3 synced_angular{};
  float warned_mass = 1;  // last unusable mass reported, so the log is not flooded
  uint64_t pose_stamp = 0;  // transform stamps of the body and its colliders when last synced
  bool was_active = true;   // awake at the last write-back
};

// A broadphase that files static colliders and triggers straight into its fixed set and pairs
// a new one only with the moving set: a heap of overlapping static colliders is never walked
// pair by pair (its pairs are all refused anyway).
struct StaticAwareBroadphase : btDbvtBroadphase {
  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shape_type, void* user,
                                 int group, int mask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  // Proxies of bodies: a resting one sits in the fixed set too, and a new static collider
  // must still meet it.
  std::vector<btDbvtProxy*> bodies;
};

class LayerFilter : public btOverlapFilterCallback {
 public:
  explicit LayerFilter(const PhysicsWorld::Impl& impl) : impl_(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;

 private:
  const PhysicsWorld::Impl& impl_;
};

struct TriggerPair {
  Ref<Collider> a;  // the trigger (the lower sequence when both are)
  Ref<Collider> b;
};

}  // namespace wy::detail

namespace wy {

struct PhysicsWorld::Impl {
  explicit Impl(World& w);
  ~Impl();

  World& world;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  detail::StaticAwareBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dyn{&dispatcher, &broadphase, &solver, &config};
  detail::LayerFilter filter{*this};

  std::vector<std::unique_ptr<detail::ColliderProxy>> colliders;  // registration order
  std::vector<std::unique_ptr<detail::BodyProxy>> bodies;
  std::unordered_map<const SceneObject*, detail::BodyProxy*> body_of;
  std::map<std::pair<uint64_t, uint64_t>, detail::TriggerPair> pairs;
  std::vector<PhysicsSettings*> settings;
  std::vector<int> applied_masks;
  std::array<uint32_t, 32> matrix;
  Vec3 gravity{0, -9.81f, 0};
  bool hit_triggers = true;
  uint64_t next_seq = 1;
  uint64_t steps = 0;
  uint64_t synced_frame = ~0ull;
  bool structure_dirty = true;

  // Simulation.
  void step(float dt);
  void sync(bool place_triggers = true);
  void apply_settings();
  void sync_collider(detail::ColliderProxy& p);
  void join_body(detail::ColliderProxy& p, detail::BodyProxy& owner);
  void add_standalone(detail::ColliderProxy& p);
  void update_standalone(detail::ColliderProxy& p);
  void sync_body(detail::BodyProxy& b);
  uint64_t pose_stamp_of(const detail::BodyProxy& b) const;
  btTransform take_placement(detail::BodyProxy& b, const btTransform& frame);
  void take_velocities(detail::BodyProxy& b);
  void sync_children(detail::BodyProxy& b, const btTransform& frame);
  void rebuild_body(detail::BodyProxy& b);
  void configure_body(detail::BodyProxy& b, const detail::BodyConfig& cfg);
  void make_follower(detail::BodyProxy& b, bool was_follower);
  void set_mass_and_freedom(detail::BodyProxy& b);
  void start_moving(detail::BodyProxy& b, bool was_follower);
  void set_continuous(detail::BodyProxy& b);
  void apply_body_gravity(detail::BodyProxy& b);
  void write_back();
  void update_triggers();
  void detach(detail::ColliderProxy& p);
  void remove_standalone(detail::ColliderProxy& p);
  // Bodies touching the region wake at the next sync (one pass for every region noted since).
  void wake_region(const btVector3& lo, const btVector3& hi);
  void wake_pending();
  std::vector<std::pair<btVector3, btVector3>> pending_wakes;
  void refresh_all_proxies();
  void sync_for_query();
  bool collide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return ((matrix[a] >> b) & 1u) && ((matrix[b] >> a) & 1u);
  }
  detail::BodyProxy* find_owner(const SceneObject& o) const;
  detail::BodyProxy* body_for(const detail::ColliderProxy& p) const;
  std::unique_ptr<btCollisionShape> make_shape(const ColliderShape& s) const;
  void tap(const Ray& r);
  std::array<uint32_t, 32> applied_matrix_source{};
  Vec3 applied_gravity{0, -9.81f, 0};
  bool applied_hit_triggers = true;
  bool settings_applied = false;

  // Frames: the body's simulation frame is the object's pose shifted to the centre of mass.
  btTransform object_pose(const SceneObject& o) const;
  btTransform body_frame(const detail::BodyProxy& b) const;
  btTransform collider_frame(const detail::ColliderProxy& p) const;

  // Resolution of Bullet objects back to colliders.
  detail::ColliderProxy* proxy_of(const btCollisionObject* o, int child_index) const;
  detail::ColliderProxy* proxy_of_shape(const btCollisionShape* s) const;
  bool accepts(const detail::ColliderProxy& p, const QueryFilter& f) const;
  bool contains_point(const detail::ColliderProxy& p, const btVector3& point) const;
  btTransform world_transform_of(const detail::ColliderProxy& p) const;
  bool pair_collides(const detail::ColliderProxy& a, const detail::ColliderProxy& b) const;

  std::vector<RaycastHit> ray(Vec3 origin, Vec3 direction, float max_distance,
                              const QueryFilter& f, bool all);
  void deliver(Collider& receiver_side, Collider& other, int kind);
};

}  // namespace wy
