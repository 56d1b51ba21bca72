// The default world against the car-assembly vocabulary: every tag and name a Part looks up
// exists on the object meant, in the state meant at load, with what the Part uses of it.
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "platform/animation/animator.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_target_group.h"
#include "platform/core/reflection.h"
#include "platform/net/net_types.h"
#include "platform/net/network_view.h"
#include "platform/net/transform_sync.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/outline.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "player/character_controller.h"
#include "player/look_panel.h"
#include "shared/dispatch_table.h"
#include "shared/fit_table.h"
#include "shared/hud.h"
#include "shared/layers.h"
#include "shared/openings.h"
#include "shared/part_table.h"
#include "shared/scene_refs.h"
#include "shared/seats.h"
#include "shared/tags.h"
#include "tests/scenes/relay_objects.h"
#include "tests/scenes/world_fixture.h"

namespace game::test {
namespace {

using wy::SceneObject;

// Looks at the whole hierarchy: an object that is itself active still counts as inactive below an
// inactive parent.
bool inactive_at_load(const SceneObject& o) { return !o.active_in_hierarchy(); }

// The collider kind each loose part must carry: what its claim call and its drop touch.
enum class Kind { box, mesh, any };
// The order of the tests decides: a row claimed through its box collider needs a box even if its
// drop is variant E. Rows that meet neither condition need a mesh collider.
Kind collider_kind(const PartRow& r) {
  if (r.drop == DropVariant::D || r.claim == ClaimCall::ClaimObjectBoxCollider) return Kind::box;
  if (r.drop == DropVariant::E) return Kind::any;  // never touched through its collider
  return Kind::mesh;
}

// A fit point that the engine stand or the car relay names or tags only while a part is carried.
bool set_while_carried(Match m) {
  // Fit points on the car are left out because they are authored in the scene with their tag or
  // name. Both the kind of match and its text must agree, so a tag and a name spelled alike stay
  // apart.
  for (const auto& f : kFitTable)
    if (f.point.site != FitSite::car && f.point.match.test == m.test && f.point.match.text == m.text) return true;
  return false;
}

TEST_F(WorldTest, ReportsItsLoadTime) {
  std::printf("world: %zu objects, %zu components, loaded in %.1f ms\n", objects().size(),
              world().component_count(), load_ms());
  // The one check in this test; the line above only prints figures for a reader.
  EXPECT_EQ(world().hook_errors(), 0u);
}

// Looks each part up twice: lookup() finds active objects only, while all() also sees inactive
// ones. A hidden object with the same tag or name therefore fails the count even though the lookup
// succeeds.
TEST_F(WorldTest, EveryLoosePartIsFoundAsItsFirstTickFindsIt) {
  std::set<int> ids;
  for (const auto& row : kPartTable) {
    SCOPED_TRACE(std::string(row.field) + ", " + describe(row.found_by));
    SceneObject* o = lookup(row.found_by);
    ASSERT_TRUE(o);
    EXPECT_EQ(all(row.found_by).size(), 1u) << "one object only";
    EXPECT_EQ(o->parent(), nullptr) << "a loose part lies free";
    EXPECT_EQ(o->layer(), layer::parts);
    auto* view = o->get_component<wy::NetworkView>();
    ASSERT_TRUE(view);
    // Both limits are exclusive: 0 fails, and so does kViewsPerActor itself.
    EXPECT_GT(view->view_id, 0);
    EXPECT_LT(view->view_id, wy::kViewsPerActor);
    // insert() reports false in `second` when the id is already in the set, so the failure names
    // the part that repeats it.
    EXPECT_TRUE(ids.insert(view->view_id).second) << "view id " << view->view_id << " twice";
    auto* body = o->get_component<wy::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->is_kinematic());
    // The part must carry the very collider type that the code handling it asks for; a box on a
    // mesh row fails although the ray could hit it.
    switch (collider_kind(row)) {
      case Kind::box: EXPECT_TRUE(o->get_component<wy::BoxCollider>()); break;
      case Kind::mesh: EXPECT_TRUE(o->get_component<wy::MeshCollider>()); break;
      case Kind::any: EXPECT_TRUE(o->get_component<wy::Collider>()); break;
    }
    // Loose parts are solid, unlike the fit points on the car, which are triggers.
    if (auto* c = o->get_component<wy::Collider>()) { EXPECT_FALSE(c->is_trigger()); }
  }
}

TEST_F(WorldTest, EveryDispatchRowHasARayTargetOrIsSetWhileCarrying) {
  for (const auto& row : kDispatchTable) {
    SCOPED_TRACE("row " + std::to_string(row.number) + ", " + describe(row.match));
    auto found = all(row.match);
    // These rows must match nothing at load, not even an inactive object. If the scene already
    // carried the tag or name, the ray could find the place with no part in hand.
    if (set_while_carried(row.match)) {
      EXPECT_TRUE(found.empty()) << "only the relay gives it, while the part is carried";
      continue;
    }
    ASSERT_FALSE(found.empty());
    // Stays null for rows matched by name, so the exception for tags with another use applies to
    // tag rows alone.
    const TagInfo* info = row.match.test == TestKind::tag ? find_tag(row.match.text) : nullptr;
    for (auto* o : found) {
      // The other object with a tag of two roles is not a car part (checked with the roles).
      if (info && info->has(kOtherUse) && !o->is_descendant_of(*car())) continue;
      auto* c = o->get_component<wy::Collider>();
      ASSERT_TRUE(c) << o->path() << " cannot be hit";
      // A collider is not enough: on the skipped layer the ray would pass the object by.
      EXPECT_NE(o->layer(), layer::ray_skipped) << o->path();
    }
  }
  // The places that the stand and the relay tag or name while a part is carried.
  auto* slot = only(by_name("zas"), stand());
  ASSERT_TRUE(slot);
  EXPECT_TRUE(inactive_at_load(*slot));
  EXPECT_EQ(slot->tag(), tag::Untagged);
  auto* bay = only(by_name("tagCollection"), car());
  ASSERT_TRUE(bay);
  EXPECT_EQ(bay->tag(), tag::Untagged);
}

TEST_F(WorldTest, FitPointsOnTheCarAreHiddenGhostsWithTriggers) {
  for (const auto& row : kFitTable) {
    if (row.point.site != FitSite::car) continue;
    SCOPED_TRACE(describe(row.point.match));
    auto* o = only(row.point.match, car());
    // only() has already recorded the failure, so the loop goes on to the next row instead of
    // using a null pointer.
    if (!o) continue;
    EXPECT_TRUE(inactive_at_load(*o));
    auto* c = o->get_component<wy::Collider>();
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->is_trigger());
  }
}

TEST_F(WorldTest, TagsSitOnTheKindOfObjectTheirRoleSays) {
  // Roles are flags and one tag may have several, hence separate tests instead of a switch. Fitted
  // model and loose part exclude each other, though: both demand a single object, one inactive and
  // the other active.
  for (const auto& t : kTags) {
    SCOPED_TRACE(std::string(t.tag));
    auto found = all(by_tag(t.tag));
    if (t.has(kFittedModel)) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_TRUE(found[0]->is_descendant_of(*car()));
      EXPECT_TRUE(inactive_at_load(*found[0])) << "no part is fitted at the start";
    }
    if (t.has(kLoosePart)) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_TRUE(found[0]->active_in_hierarchy());
    }
    if (t.has(kSeatPlace)) {
      ASSERT_EQ(found.size(), 1u);
      // The object exists, as the count above shows, but it is inactive and so out of reach of the
      // game's lookup. Leaving it active would offer the seat too early.
      EXPECT_EQ(lookup(by_tag(t.tag)), nullptr) << "found only once the rear seat is fitted";
      EXPECT_TRUE(found[0]->get_component<wy::BoxCollider>());
    }
    if (t.has(kExitMarker)) {
      ASSERT_EQ(found.size(), 1u);
      EXPECT_TRUE(found[0]->active_in_hierarchy());
      EXPECT_TRUE(found[0]->is_descendant_of(*car()));
      // An exit marker is only a place, with no collider on the object itself.
      EXPECT_FALSE(found[0]->get_component<wy::Collider>());
    }
  }
}

TEST_F(WorldTest, HudObjectsCarryWhatTheirFirstTickTakes) {
  for (const auto& ref : kHudRefs) {
    SCOPED_TRACE(std::string(ref.field));
    // References without a tag cannot be found this way and are passed over.
    if (ref.tag.empty()) continue;
    SceneObject* o = lookup(by_tag(ref.tag));
    ASSERT_TRUE(o);
    switch (ref.part) {
      case HudPart::button: {
        ASSERT_TRUE(o->get_component<wy::Button>());
        EXPECT_TRUE(o->get_component<wy::Image>());
        break;
      }
      case HudPart::canvas: EXPECT_TRUE(o->get_component<wy::Canvas>()); break;
      case HudPart::rich_label: EXPECT_TRUE(o->get_component<wy::RichLabel>()); break;
      // For the other kinds it is enough that the object is found.
      default: break;
    }
  }
  // The action, take-out and drop buttons: object active, image off, a label below.
  for (auto t : {tag::butt4, tag::butt10, tag::butt5}) {
    SCOPED_TRACE(std::string(t));
    SceneObject* o = lookup(by_tag(t));
    ASSERT_TRUE(o);
    EXPECT_FALSE(o->get_component<wy::Image>()->enabled());
    EXPECT_TRUE(o->get_component_in_children<wy::RichLabel>());
    EXPECT_EQ(o->root()->tag(), tag::CanvasGame);
  }
  EXPECT_TRUE(lookup(by_tag(tag::CanvasGame))->get_component<wy::Canvas>()->enabled());
  // The canvas component is off while its object stays active. The lookup here depends on that,
  // and so does the one for each button below that canvas.
  EXPECT_FALSE(lookup(by_tag(tag::CanvasCar))->get_component<wy::Canvas>()->enabled());
  EXPECT_FALSE(lookup(by_tag(tag::CanvasPass))->get_component<wy::Canvas>()->enabled());
  EXPECT_EQ(lookup(by_tag(tag::Finish))->root()->tag(), tag::CanvasGame) << "any player can start the engine";
  EXPECT_EQ(lookup(by_tag(tag::butt6))->root()->tag(), tag::CanvasCar);
  EXPECT_EQ(lookup(by_tag(tag::ButtPass2))->root()->tag(), tag::CanvasPass);
  // The walking controller finds the joystick by name, the car interaction by tag.
  EXPECT_EQ(lookup(by_name("MoveStick")), lookup(by_tag(tag::MoveStick)));
}

TEST_F(WorldTest, SceneReferencesResolveAsTheirLookupsExpect) {
  for (const auto& ref : kSceneRefs) {
    SCOPED_TRACE(std::string(ref.field));
    SceneObject* o = lookup(by_tag(ref.tag));
    // These two are expected to be missing, so they leave the loop before the check that every
    // other reference must pass.
    if (ref.tag == tag::ZadPass1 || ref.tag == tag::ZadPass2) {
      EXPECT_EQ(o, nullptr) << "the rear places exist only once the rear seat is fitted";
      continue;
    }
    ASSERT_TRUE(o);
    if (ref.part == RefPart::network_view) { EXPECT_TRUE(o->get_component<wy::NetworkView>()); }
  }
  auto* view = car()->get_component<wy::NetworkView>();
  ASSERT_TRUE(view);
  // The car must use request, whereas the steering animation object checked in the next test uses
  // takeover.
  EXPECT_EQ(view->ownership_option(), wy::Ownership::request);
  EXPECT_EQ(lookup(by_tag(tag::PVCAR)), car());
  EXPECT_TRUE(car()->get_component<wy::RigidBody>());
  EXPECT_TRUE(lookup(by_tag(tag::BoxColliderVodila))->get_component<wy::BoxCollider>());
}

TEST_F(WorldTest, TagsWithTwoRolesFindTheObjectMeant) {
  // "CanLight": the steering animation object comes first in lookup order, before the
  // flashlight that carries the tag while it lies free.
  auto* anim = lookup(by_tag(tag::CanLight));
  ASSERT_TRUE(anim);
  EXPECT_TRUE(anim->is_descendant_of(*car()));
  EXPECT_TRUE(anim->get_component<wy::Animator>());
  ASSERT_TRUE(anim->get_component<wy::NetworkView>());
  EXPECT_EQ(anim->get_component<wy::NetworkView>()->ownership_option(), wy::Ownership::takeover);
  // A lookup must return the earliest of the objects with this tag, so none may have a lower
  // creation number than the one found. An object with the tag placed earlier in the scene would
  // take over the lookup.
  for (auto* o : all(by_tag(tag::CanLight))) EXPECT_GE(o->creation_seq(), anim->creation_seq()) << o->path();

  // "Mission3": the rear-left door's fit point is hidden, so a lookup finds the easter egg's
  // picture, which the ray cannot hit.
  auto* ghost = only(by_tag(tag::Mission3), car());
  ASSERT_TRUE(ghost);
  EXPECT_TRUE(inactive_at_load(*ghost));
  auto* picture = lookup(by_tag(tag::Mission3));
  ASSERT_TRUE(picture);
  EXPECT_NE(picture, ghost);
  EXPECT_FALSE(picture->get_component<wy::Collider>());

  // "Player": no scene object carries it, so a lookup returns a player object.
  EXPECT_TRUE(all(by_tag(tag::Player)).empty());
  EXPECT_EQ(character()->tag(), tag::Player);
  int tagged = 0;
  // Counts over the clone and everything below it. Exactly one tagged object, the root as just
  // checked, means that a lookup cannot end on a child of the player.
  character()->visit([&](SceneObject& o) { tagged += o.tag() == tag::Player; });
  EXPECT_EQ(tagged, 1);
}

TEST_F(WorldTest, RelayObjectsAreAuthoredAndHeld) {
  for (const auto& row : kRelayObjects) {
    SCOPED_TRACE(std::string(row.holder == Holder::car ? "PVCARTAG." : "EngineCollection.") + std::string(row.field));
    // Each row names the subtree to search. The same name may occur under another root, but it
    // must be unique below this one.
    const SceneObject* under = row.root == Root::car        ? car()
                               : row.root == Root::stand ? stand()
                                                         : engine_assembly();
    auto* o = only(row.match, under);
    if (!o) continue;
    EXPECT_EQ(o->active_in_hierarchy(), row.start == Start::active);
    auto* c = o->get_component<wy::Collider>();
    // Where the flag is read, the collider is asserted first, so a missing one ends the test
    // before it is used. Hit::any accepts a trigger and a solid collider alike.
    switch (row.hit) {
      case Hit::none: EXPECT_FALSE(c); break;
      case Hit::trigger: ASSERT_TRUE(c); EXPECT_TRUE(c->is_trigger()); break;
      case Hit::solid: ASSERT_TRUE(c); EXPECT_FALSE(c->is_trigger()); break;
      case Hit::any: EXPECT_TRUE(c); break;
    }
    if (row.animator) { EXPECT_TRUE(o->get_component<wy::Animator>()); }
  }
  for (auto name : kStandGhosts) {
    SCOPED_TRACE(std::string(name));
    auto* g = only(by_name(name), stand());
    ASSERT_TRUE(g);
    // The stand's ghosts are active from the start with their outline off, unlike the car's fit
    // points, which are inactive. Without a collider they cannot stop a ray.
    EXPECT_TRUE(g->active_in_hierarchy());
    ASSERT_TRUE(g->get_component<wy::Outline>());
    EXPECT_FALSE(g->get_component<wy::Outline>()->shown());
    EXPECT_FALSE(g->get_component<wy::Collider>());
  }
  ASSERT_TRUE(stand()->get_component<wy::NetworkView>());
}

TEST_F(WorldTest, OpeningsAnimateAndSeatFiguresWait) {
  for (const auto& op : kOpenings) {
    auto* door = only(by_tag(op.handle_tag), car());
    ASSERT_TRUE(door) << op.handle_tag;
    EXPECT_TRUE(door->get_component<wy::Animator>()) << op.handle_tag;
  }
  for (const auto& group : kSeatFigures)
    for (auto name : group) {
      auto* f = only(by_name(name), car());
      ASSERT_TRUE(f);
      // Seat figures are active from the start and hidden by their layer. An inactive figure, or
      // one on another layer, would break that arrangement.
      EXPECT_TRUE(f->active_in_hierarchy()) << name;
      EXPECT_EQ(f->layer(), layer::hidden) << name;
      EXPECT_FALSE(f->get_component<wy::Collider>()) << name;
    }
  // The lookup also proves that each seat's exit marker is active, since inactive objects are not
  // returned.
  for (const auto& seat : kSeats) EXPECT_TRUE(lookup(by_tag(seat.exit_marker))) << seat.exit_marker;
}

// A component that a later Part builds, once registered, must hold every editor-set
// reference; the relay's own binding is made by code.
void expect_fields_set(const SceneObject& holder, std::string_view type, std::set<std::string_view> code_set,
                       const std::function<const SceneObject*(Root)>& root) {
  const wy::TypeInfo* info = wy::TypeRegistry::instance().find(type);
  // A type that is not registered is passed over without a failure, so the test has an effect only
  // in a program that registers it.
  if (!info) return;
  SCOPED_TRACE(std::string(type));
  wy::Component* comp = holder.get_component(*info);
  ASSERT_TRUE(comp) << holder.path() << " lacks it";
  for (const auto& f : info->fields()) {
    if (code_set.count(f.name)) continue;
    wy::Value v = f.get(*comp);
    // Only single object and component references are checked for null; lists and plain values are
    // not looked at here.
    if (f.kind == wy::FieldKind::Object) { EXPECT_TRUE(std::get<wy::ObjectRef>(v).get()) << f.name; }
    if (f.kind == wy::FieldKind::Component) { EXPECT_TRUE(std::get<wy::ComponentRef>(v).get()) << f.name; }
  }
  for (const auto& row : kRelayObjects) {
    // Skips the rows of the other holder. For "EngineCollection" a stand row gives false != false
    // and is checked, while a car row gives true != false and is skipped.
    if ((row.holder == Holder::car) != (type == "PVCARTAG")) continue;
    const wy::FieldInfo* f = info->field(row.field);
    ASSERT_TRUE(f) << row.field;
    // The expected object is found anew by its match below its root and then compared with the
    // field, so a reference that is set but points to the wrong object also fails.
    auto expected = WorldTest::all(row.match, root(row.root));
    ASSERT_EQ(expected.size(), 1u) << row.field;
    EXPECT_EQ(std::get<wy::ObjectRef>(f->get(*comp)).get(), expected.front()) << row.field;
  }
}

TEST_F(WorldTest, RelayComponentsHoldEveryEditorField) {
  auto root = [](Root r) -> const SceneObject* {
    return r == Root::car ? car() : r == Root::stand ? stand() : engine_assembly();
  };
  // playerRepair is exempt because code binds it; every other object or component field must be
  // set in the scene.
  expect_fields_set(*car(), "PVCARTAG", {"playerRepair"}, root);
  expect_fields_set(*stand(), "EngineCollection", {"playerRepair"}, root);
}

TEST_F(WorldTest, PartsNeverPushTheirCarrier) {
  auto* settings = world().find_component<wy::PhysicsSettings>();
  ASSERT_TRUE(settings);
  const auto& m = settings->layer_collision_masks;
  // Entry a is a bit mask whose bit b lets layer a collide with layer b: a mask of binary 101
  // allows layers 0 and 2 but not 1. A layer past the end of the list counts as allowed, and
  // testing the size first keeps the index in range.
  auto allows = [&](int a, int b) { return a >= static_cast<int>(m.size()) || (m[a] >> b) & 1; };
  for (int other : {layer::player_root, layer::hidden}) {
    // One side refusing is enough to pass, because a pair counts as colliding only when both masks
    // allow it.
    EXPECT_FALSE(allows(layer::parts, other) && allows(other, layer::parts)) << other;
  }
  EXPECT_TRUE(allows(layer::parts, 0) && allows(0, layer::parts)) << "parts lie on the ground";
}

// Closed: a ray from the point meets a collider within `reach` in every direction asked.
bool closed_around(wy::World& w, wy::Vec3 p, float reach, bool below = true) {
  auto& physics = w.get<wy::PhysicsWorld>();
  // Only the axis directions are sampled, so a gap that lies between them goes unnoticed. The
  // first ray that hits nothing settles the answer. Triggers are ignored, so a trigger volume does
  // not pass for a wall.
  std::vector<wy::Vec3> dirs{{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 1, 0}};
  if (below) dirs.push_back({0, -1, 0});
  for (auto d : dirs)
    if (!physics.raycast(p, d, reach, wy::kDefaultRaycastLayers, wy::TriggerHits::ignore)) return false;
  return true;
}

TEST_F(WorldTest, ParkedAndStoredPartsAreOutOfReach) {
  // The ray downward is included here, so the parking place needs a floor as well as walls and a
  // cover, each within 6 units.
  EXPECT_TRUE(closed_around(world(), {0, 0, 0}, 6)) << "parts fitted are parked at the origin";
  EXPECT_GT(lookup(by_tag(tag::PVCAR))->position().y, 0.5f) << "the car stands above the pit";
  for (Part p : {Part::newSeat1, Part::newSeat2, Part::NewRul, Part::NewWheel1FL, Part::NewWheel1FR,
                 Part::NewWheel1RL, Part::NewWheel1RR, Part::NewWheel2FL, Part::NewWheel2FR, Part::NewWheel2RL,
                 Part::NewWheel2RR, Part::Detal01, Part::Detal02, Part::Detal03, Part::NewSpoiler}) {
    auto* o = lookup(part_row(p).found_by);
    ASSERT_TRUE(o);
    wy::Vec3 at = o->position();
    // The rays start half a unit above the part's position and leave out the one downward. Walls
    // and a cover must lie within 12 units.
    EXPECT_TRUE(closed_around(world(), {at.x, at.y + 0.5f, at.z}, 12, false)) << part_row(p).field << " in the shop's storage";
    // Horizontal distance from the world's origin; height is left out, so a part stored far below
    // the origin would not pass on depth alone.
    EXPECT_GT(std::hypot(at.x, at.z), 10.0f) << part_row(p).field;
  }
  auto* spawns = world().find_path("/SpawnPoints");
  ASSERT_TRUE(spawns);
  ASSERT_EQ(spawns->children().size(), 4u);
  for (auto* s : spawns->children()) {
    wy::Vec3 at = s->position();
    EXPECT_GT(std::hypot(at.x, at.z), 10.0f) << s->path();
    // The opposite of the storage check: at least one of the five rays must run 8 units without a
    // hit, or a player would start shut in.
    EXPECT_FALSE(closed_around(world(), {at.x, at.y + 1, at.z}, 8, false)) << s->path() << " is open";
  }
}

TEST_F(WorldTest, CharacterTemplateCarriesItsAnchorsOffTheRay) {
  SceneObject& c = *character();
  EXPECT_EQ(c.name(), "Character0(Clone)");
  auto* view = c.get_component<wy::NetworkView>();
  ASSERT_TRUE(view);
  // The root pose first, then the controller's head, aim point and animation values.
  ASSERT_EQ(view->observed.size(), 2u);
  EXPECT_TRUE(dynamic_cast<wy::TransformSync*>(view->observed[0].get()));
  EXPECT_TRUE(dynamic_cast<game::CustomCharacterController*>(view->observed[1].get()));
  EXPECT_TRUE(c.get_component<wy::RigidBody>());
  EXPECT_TRUE(c.get_component<wy::CapsuleCollider>());
  EXPECT_EQ(c.layer(), layer::player_root);

  auto* ray = c.find_child("player/Camera/rayGame");
  auto* hand = c.find_child("player/Camera/headtarget");
  auto* second = c.find_child("player/Camera/ZadTrigger3");
  ASSERT_TRUE(ray && hand && second);
  auto* cam = c.find_child("player/Camera");
  EXPECT_TRUE(cam->get_component<wy::Camera>());
  EXPECT_EQ(cam->tag(), tag::MainCamera);
  for (auto* anchor : {hand, second}) {
    // Splits the vector from the ray's origin to the anchor into a part along the ray and a
    // remainder at right angles to it; this needs a forward vector of length 1. With forward (0,
    // 0, 1) and d (0.5, 0, 1), along is 1 and off is (0.5, 0, 0). Its length of 0.5 passes the
    // limit of 0.4, and a positive along means that the anchor is in front.
    wy::Vec3 d = anchor->position() - ray->position();
    wy::Vec3 f = ray->forward();
    float along = d.x * f.x + d.y * f.y + d.z * f.z;
    wy::Vec3 off{d.x - f.x * along, d.y - f.y * along, d.z - f.z * along};
    EXPECT_GT(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 0.4f) << anchor->name() << " off the ray";
    EXPECT_GT(along, 0.0f) << anchor->name() << " ahead";
  }
  // The player's own canvas is the first one below the root, depth first.
  auto* canvas = c.get_component_in_children<wy::Canvas>(true);
  ASSERT_TRUE(canvas);
  EXPECT_EQ(canvas->object().name(), "PCanvas");
  // The walking body: eight parts on the owner's layer, with colliders for lines of sight.
  for (int k = 1; k <= 8; ++k) {
    auto* part = c.find_child("Body/player" + std::to_string(k));
    ASSERT_TRUE(part) << k;
    // A body part on another layer fails, so all eight must be moved together if the layer
    // changes.
    EXPECT_EQ(part->layer(), layer::walking_body_own);
    ASSERT_TRUE(part->get_component<wy::Collider>());
    EXPECT_TRUE(part->get_component<wy::Collider>()->is_trigger()) << "never changes how the body moves";
  }

  // Checked only where the type is registered. Its references must lead to the same anchors that
  // were measured above, and its player to the clone's root.
  if (const wy::TypeInfo* mc = wy::TypeRegistry::instance().find("MissionComplite")) {
    wy::Component* comp = c.get_component(*mc);
    ASSERT_TRUE(comp);
    auto ref = [&](const char* name) { return std::get<wy::ObjectRef>(mc->field(name)->get(*comp)).get(); };
    EXPECT_EQ(ref("rayGame"), ray);
    EXPECT_EQ(ref("headtarget"), hand);
    EXPECT_EQ(ref("ZadTrigger3"), second);
    EXPECT_EQ(ref("player"), &c);
  }
}

TEST_F(WorldTest, CharacterTemplateWiresTheControllerAndTheWorldItsLook) {
  SceneObject& c = *character();
  auto* ctl = c.get_component<game::CustomCharacterController>();
  ASSERT_TRUE(ctl);
  // Every editor-set reference points into this clone.
  for (const auto& f : ctl->type().fields()) {
    if (f.kind != wy::FieldKind::Object && f.kind != wy::FieldKind::Component) continue;
    if (f.name == "moveStick" || f.name == "PV") continue;  // code-set
    const wy::Value v = f.get(*ctl);
    const SceneObject* o = nullptr;
    // At most one of the two matches, by the kind of field. A component reference is traced to the
    // object it sits on, and an unset one leaves `o` null and fails.
    if (const auto* r = std::get_if<wy::ObjectRef>(&v)) o = r->get();
    if (const auto* r = std::get_if<wy::ComponentRef>(&v); r && r->get()) o = &r->get()->object();
    ASSERT_TRUE(o) << f.name;
    // A reference that still led to an object outside the clone would tie this player to something
    // that others share.
    EXPECT_TRUE(o == &c || o->is_descendant_of(c)) << f.name;
  }
  EXPECT_EQ(ctl->mainCamera.get(), c.find_child("player/Camera"));
  EXPECT_EQ(ctl->anim.get(), c.get_component<wy::Animator>());
  // The controller's animator must offer these parameters under exactly these names, upper and
  // lower case included.
  for (const char* p : {"x", "y", "magnitude", "Blend", "MouseX", "Jump"}) EXPECT_TRUE(ctl->anim->has_parameter(p)) << p;
  // The list counts from 0 and the names from 1, so entry 0 is player1. Entry 9 is the text and
  // not a numbered body part.
  EXPECT_EQ(ctl->body[0]->name(), "player1");
  EXPECT_EQ(ctl->body[9]->name(), "playerText");
  // The camera follows the world's rig; the rig follows a target at eye height.
  auto* brain = ctl->mainCamera->get_component<wy::CameraBrain>();
  ASSERT_TRUE(brain);
  SceneObject* rig_obj = lookup(by_tag(tag::CamRigFind));
  ASSERT_TRUE(rig_obj);
  // This reference leaves the clone on purpose: the rig belongs to the world, and the camera must
  // have the one that a tag lookup finds.
  EXPECT_EQ(brain->rig.get(), rig_obj->get_component<wy::CameraRig>());
  EXPECT_TRUE(brain->rig->verticalInvert);
  EXPECT_FALSE(brain->rig->horizontalInvert);
  SceneObject* target = c.find_child("CameraTarget");
  ASSERT_TRUE(target);
  EXPECT_EQ(target->tag(), tag::CameraTarget);
  // Both heights are measured from the character's root, so the result does not depend on where
  // the clone stands. Camera and target must be level to within 0.0001.
  EXPECT_NEAR(target->position().y - c.position().y, ctl->mainCamera->position().y - c.position().y, 1e-4f);
  EXPECT_TRUE(c.find_child("Body/player5/rightHand"));
  EXPECT_TRUE(lookup(by_tag(tag::GroupCameraTarget))->get_component<wy::CameraTargetGroup>());
  // The jump button calls its own player's Jump.
  auto* jump = c.find_child("PCanvas/JumpButton");
  ASSERT_TRUE(jump);
  auto* b = jump->get_component<wy::Button>();
  ASSERT_TRUE(b);
  const auto methods = std::get<wy::ValueList>(b->type().field("onClickMethods")->get(*b));
  const auto objects = std::get<wy::ValueList>(b->type().field("onClickObjects")->get(*b));
  // Fatal because entry 0 of both lists is read next; the method at an index is paired with the
  // object at the same index.
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(std::get<std::string>(methods[0]), "Jump");
  // The target must be this clone's root. With a reference to another character, pressing the
  // button would make the wrong player jump.
  EXPECT_EQ(std::get<wy::ObjectRef>(objects[0]).get(), &c);
  // A full-width drag at 60 frames a second turns about half a turn.
  auto* panel = lookup(by_tag(tag::PausePanel1))->get_component<game::CameraControllerPanel>();
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->isMobile);
  // 1920 * 20 / 3600 is about 10.67 degrees per unit of sensitivity, so 170 to 190 degrees allows
  // a sensitivity from about 15.9 to 17.8.
  EXPECT_NEAR(1920.0f * 20 * panel->sensitivity / 3600, 180.0f, 10.0f);
}

}  // namespace
}  // namespace game::test
