// The constructor's screens on the garage scene, read from the interface's last repaint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/garage/scene_fixture.h"
#include "garage/car_constructor_core.h"
#include "platform/camera/camera.h"
#include "platform/core/bounds.h"
#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_manager.h"

namespace Morvik::test {
namespace {

constexpr wy::Color kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

TEST_F(Screens, EachStateShowsItsScreen) {
  ASSERT_EQ(drawn().commands.size(), 3u);  // the car choice alone
  EXPECT_EQ(must("Choose car").rect, (wy::GuiRect{540, 50, 200, 200}));
  EXPECT_EQ(must("Sedan").kind, wy::GuiKind::Button);
  EXPECT_EQ(must("Pickup").rect, (wy::GuiRect{550, 120, 180, 25}));

  choose_sedan();
  ASSERT_NE(find("Engine: Ready"), nullptr);
  EXPECT_EQ(must("Engine: Ready").rect, (wy::GuiRect{1080, 180, 190, 20}));
  EXPECT_EQ(must("Engine: Ready").text_color, kGreen);
  EXPECT_EQ(must("Current engine power: 150 hp").text_color, (wy::Color{1, 1, 1, 1}));
  EXPECT_NE(find("Car mass: 989 kg"), nullptr);
  EXPECT_EQ(find("Choose car"), nullptr);

  click(1185, 65);  // SHOP
  ASSERT_NE(find("Money: 8500"), nullptr);
  EXPECT_EQ(must("Money: 8500").rect, (wy::GuiRect{0, 0, 1280, 720}));
  EXPECT_EQ(find("RACE!"), nullptr);
  EXPECT_TRUE(core->PreviewCamera.get()->object().active_self());
  click(1185, 35);  // GARAGE
  EXPECT_EQ(find("Money: 8500"), nullptr);
  EXPECT_NE(find("RACE!"), nullptr);

  click(1185, 25);  // RACE!
  ASSERT_NE(find("Back to garage"), nullptr);
  EXPECT_NE(find("Current engine power: 150 hp"), nullptr);
  EXPECT_EQ(must("Current engine power: 150 hp").rect, (wy::GuiRect{15, 20, 190, 40}));
  EXPECT_NE(find("Gear: 1"), nullptr);
  click(1185, 25);  // Back to garage
  EXPECT_NE(find("RACE!"), nullptr);
  EXPECT_EQ(find("Gear: 1"), nullptr);

  click(1185, 105);  // Choose another car
  EXPECT_NE(find("Choose car"), nullptr);
  EXPECT_EQ(find("RACE!"), nullptr);
  core->AreNecessaryVarsAssigned = false;
  w.step();
  EXPECT_TRUE(drawn().commands.empty());
}

TEST_F(Screens, AShopPressNoControlTakesBuysThePreviewAndGarageDoesNot) {
  choose_sedan();
  click(1185, 65);
  // The pass that makes the preview draws its description from inside the list's scroll view:
  // in the view's content, clipped away. Later passes show it in the shop's own place.
  const std::string& seat = shop_part("Racing Seat")->Description;
  in().pointer_move(at(100, 54));  // row 1, the racing seat
  w.step();
  EXPECT_EQ(must(seat).rect.x, 20 + 512);
  EXPECT_NEAR(must(seat).rect.y, 20 + 432, 1e-3);
  EXPECT_EQ(must(seat).clip.intersect(must(seat).rect).w, 0);
  w.step();
  EXPECT_EQ(must(seat).rect.x, 384);
  EXPECT_EQ(must(seat).rect.y, 504);
  EXPECT_NEAR(must(seat).rect.h, 216, 1e-3);
  ASSERT_NE(core->PreviewPart.get(), nullptr);
  EXPECT_EQ(core->PreviewPart.get()->layer(), 8);
  EXPECT_EQ(core->PartIndex, 1);
  hover(900, 400);  // off the list: the preview stays
  EXPECT_NE(core->PreviewPart.get(), nullptr);
  const size_t owned = core->InactiveCarParts.size();
  click(1185, 35);  // GARAGE takes its press: nothing bought, the preview goes
  EXPECT_EQ(core->Money, 8500);
  EXPECT_EQ(core->InactiveCarParts.size(), owned);
  EXPECT_EQ(core->PreviewPart.get(), nullptr);
  click(1185, 65);
  EXPECT_EQ(core->PreviewPart.get(), nullptr);  // none until the pointer rests on a row
  hover(100, 54);
  click(900, 400);  // the background
  EXPECT_EQ(core->Money, 0);
  EXPECT_EQ(core->InactiveCarParts.size(), owned + 1);
  const auto* tip = find("Racing Seat added to garage");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->rect, (wy::GuiRect{539, 150, 203, 100}));
  EXPECT_EQ(tip->font_size, 14);
}

TEST_F(Screens, TheTipLastsItsGameTimeWhateverTheEvents) {
  choose_sedan();
  core->ShowTip("Three seconds", 3, 14, 200);
  const double from = w.time();
  auto& events = w.get<wy::GuiEvents>();
  auto shown_at = [&](double t) {
    while (w.time() < from + t) {
      for (int i = 0; i < 4; ++i) events.queue(wy::GuiEvent{wy::GuiEvent::Type::key_down, {}, 0, "x"});
      w.step();
    }
    return find("Three seconds") != nullptr;
  };
  EXPECT_TRUE(shown_at(2.9));
  EXPECT_FALSE(shown_at(3.1));
}

TEST_F(Screens, TheGarageListColoursItsRowsAndStartsANewColumn) {
  choose_sedan();
  core->BuyPart(shop_part("Roof Rack"));
  core->BuyPart(shop_part("Gearbox 1-speed"));
  core->BodyShow = true;
  CarPart* rack = listed("Roof Rack");
  ASSERT_NE(rack, nullptr);
  const std::string row = "Sedan Roof Rack";
  auto colour = [&] {
    w.step();
    const auto* c = find(row);
    return c ? c->background : wy::Color{0, 0, 0, 0};
  };
  EXPECT_EQ(colour(), kGreen);
  EXPECT_EQ(must("Sedan Gearbox 1-speed").background, kRed);  // the five-speed holds the slot

  wy::ObjectRef fitted(&core->Body.get()->get_components_in_children<CarPart>().front()->object());
  wy::ObjectRef absent(&w.find_path("/Cars/Pickup")->get_component_in_children<CarPart>(true)->object());
  struct Case {
    bool all;
    std::vector<wy::ObjectRef> deps;
    wy::Color expect;
  } cases[] = {{false, {absent, fitted}, kGreen}, {false, {absent}, kRed},      {true, {absent, fitted}, kRed},
               {true, {fitted}, kGreen},          {true, {}, kGreen},          {false, {}, kRed}};
  rack->Dependent = true;
  for (const Case& c : cases) {
    rack->DependsOnAll = c.all;
    rack->DependsOn = c.deps;
    EXPECT_EQ(colour(), c.expect) << c.all << " " << c.deps.size();
  }
  rack->Dependent = false;
  const std::string own = rack->showedname;
  rack->showedname = core->Body.get()->get_components_in_children<CarPart>().front()->showedname;
  w.step();
  EXPECT_EQ(must(rack->BodyType + " " + rack->showedname).background, kRed);
  rack->showedname = own;

  screen(1280, 120);  // three rows, room for two
  EXPECT_EQ(must("V8 Supercharger V8").rect, (wy::GuiRect{20, 75, 200, 20}));
  EXPECT_EQ(must("Sedan Roof Rack").rect, (wy::GuiRect{20, 97, 200, 20}));
  EXPECT_EQ(must("Sedan Gearbox 1-speed").rect, (wy::GuiRect{240, 75, 200, 20}));
}

// A list row drawn over a fitted part takes the press: the row's part goes on, the one behind stays.
TEST_F(Screens, AListPressOverAPartLeavesThePartOn) {
  choose_sedan();
  core->BuyPart(shop_part("Roof Rack"));
  core->BodyShow = true;
  w.run_frames(300);  // the camera settles
  wy::SceneObject* door = w.find_path("/Cars/Sedan/Body/Sedan Body/Door Right");
  ASSERT_NE(door, nullptr);
  auto* cam = core->object().get_component<wy::Camera>();
  auto* col = door->get_component<wy::Collider>();
  ASSERT_NE(col, nullptr);
  // A point of the door at the second row's height (y 97..117), then the screen's width moved
  // until it lies at x 120, on the row: the vertical view angle is fixed, so the ray stays.
  const wy::Bounds b = col->world_bounds();
  wy::Vec3 on_door{};
  bool found = false;
  for (int i = 0; i < 1000 && !found; ++i) {
    const wy::Vec3 f{(i % 10 + 0.5f) / 10, (i / 10 % 10 + 0.5f) / 10, (i / 100 + 0.5f) / 10};
    on_door = b.min + wy::Vec3{b.size().x * f.x, b.size().y * f.y, b.size().z * f.z};
    const wy::Vec3 sp = cam->world_to_screen_point(on_door);
    const auto hit = w.get<wy::PhysicsWorld>().raycast(cam->screen_point_to_ray(sp), wy::kUnlimited, ~(1u << 2),
                                                      wy::TriggerHits::collide);
    found = 720 - sp.y > 100 && 720 - sp.y < 114 && hit && hit->object() == door;
  }
  ASSERT_TRUE(found);
  screen(1280 - 2 * static_cast<int>(cam->world_to_screen_point(on_door).x - 120), 720);
  const wy::Vec3 q = cam->world_to_screen_point(on_door);
  hover(q.x, 720 - q.y);
  ASSERT_EQ(core->objectHit.get(), door) << core->objectHit.get()->path() << " at " << q.x << "," << 720 - q.y;
  ASSERT_NE(find("Sedan Roof Rack"), nullptr);
  ASSERT_TRUE(must("Sedan Roof Rack").rect.contains({q.x, 720 - q.y}))
      << q.x << "," << 720 - q.y << " " << must("Sedan Roof Rack").rect.x << "," << must("Sedan Roof Rack").rect.y;
  CarPart* rack = listed("Roof Rack");
  click(q.x, 720 - q.y);
  EXPECT_TRUE(door->active_in_hierarchy());
  EXPECT_TRUE(rack->object().active_in_hierarchy());
  EXPECT_EQ(listed("Roof Rack"), nullptr);
}

}  // namespace
}  // namespace Morvik::test
