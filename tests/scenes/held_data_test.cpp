// The camera device and the flashlight in the default world, and each character template's
// pick-up and drop pair.
#include "platform/core/resources.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "player/held_items.h"
#include "tests/scenes/world_fixture.h"

namespace game::test {
namespace {

TEST_F(WorldTest, TheTwoItemsLieFreeWithTheirOwnSceneViews) {
  struct Case {
    std::string_view name, tag;
    bool light;
  };
  const Case cases[] = {{held::kCameraDevice, held::kCameraFree, false}, {held::kFlashlight, held::kLightFree, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    int named = 0;
    for (wy::SceneObject* o : objects()) named += o->name() == c.name;
    EXPECT_EQ(named, 1);  // no template or scene object shares the name
    wy::SceneObject* o = world().find(c.name, true);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->tag(), c.tag);
    EXPECT_EQ(o->parent(), nullptr);
    auto* v = o->get_component<wy::NetworkView>();
    ASSERT_TRUE(v);
    EXPECT_GE(v->id(), 200);
    EXPECT_TRUE(v->observed.empty());
    auto* body = o->get_component<wy::RigidBody>();
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->is_kinematic());
    EXPECT_TRUE(body->use_gravity());
    auto* box = o->get_component<wy::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->is_trigger());
    EXPECT_EQ(o->get_component<wy::Light>() != nullptr, c.light);
  }
}

TEST_F(WorldTest, EveryCharacterCarriesOnePickUpAndItsDrop) {
  for (std::size_t i = 0; i < held::kPickupTwins.size(); ++i) {
    const std::string name = "NetTemplates/Character" + std::to_string(i);
    SCOPED_TRACE(name);
    wy::SceneObject* p = world().get<wy::Resources>().instantiate(name, {100, 0, 100}, {});
    ASSERT_TRUE(p);
    ASSERT_EQ(p->get_components<HeldPickup>().size(), 1u);
    ASSERT_EQ(p->get_components<HeldDrop>().size(), 1u);
    HeldPickup& pick = *p->get_component<HeldPickup>();
    HeldDrop& drop = *p->get_component<HeldDrop>();
    EXPECT_EQ(pick.type().name(), held::kPickupTwins[i].type);
    EXPECT_EQ(drop.type().name(), held::kPickupTwins[i].drop_type);
    EXPECT_EQ(drop.pickup(), &pick);
    for (wy::IkRig* r : {pick.rig.get(), pick.rigLight.get()}) {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->weight, 0);
    }
    EXPECT_EQ(drop.rig.get(), pick.rig.get());
    EXPECT_TRUE(pick.HoldPosition && pick.HoldPositionLight);
    // The view models wait hidden; the taker's own copies sit inside them, tappable, and are
    // named so that no lookup of the world's items finds them.
    for (auto [model, own] : {std::pair{pick.CameraPos.get(), pick.currentWeapon.get()},
                              std::pair{pick.CameraPosLight.get(), pick.currentWeaponLight.get()}}) {
      ASSERT_TRUE(model && own);
      EXPECT_FALSE(model->active_self());
      EXPECT_EQ(own->parent(), model);
      EXPECT_NE(own->name(), held::kCameraDevice);
      EXPECT_NE(own->name(), held::kFlashlight);
      EXPECT_TRUE(own->get_component<wy::BoxCollider>());
    }
    EXPECT_EQ(drop.CameraPos.get(), pick.CameraPos.get());
    world().destroy_immediate(*p);
  }
}

}  // namespace
}  // namespace game::test
