// The interaction ray and the dispatcher: prompts and bindings per row kind and language, the
// miss step, the drop step, and the bound on repeated bindings.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>

#include "yard.h"

namespace game::test {
namespace {

const std::string kBefore = "before";

struct Expect {
  Text action;                    // action-button label
  std::optional<Text> part_name;  // nullopt: untouched
  std::optional<Text> take_out;   // nullopt: untouched
  std::vector<std::pair<const char*, const char*>> bound;  // (button tag, handler)
  bool action_image;
  bool take_out_image;
};

struct KindCase {
  const char* name;
  // Places what the row needs and returns the object the ray is aimed at.
  std::function<wy::SceneObject&(OfflineYard&)> place;
  std::function<void(OfflineYard&)> before_aim;  // hand and flags
  Expect expect;
};

std::vector<KindCase> kind_cases() {
  return {
      {"take", [](OfflineYard& y) -> wy::SceneObject& { return add_part(y.w, Part::Crunk, {0, 1, 0}); }, {},
       {{"Взять", "Take"}, Text{"Коленвал", "Crankshaft"}, std::nullopt, {{"butt4", "PickCrunk"}}, true, false}},
      {"fit",
       [](OfflineYard& y) -> wy::SceneObject& {
         add_part(y.w, Part::Crunk, {5, 1, 0});
         return add_target(y.w, by_tag("crunkk"), {0, 1, 0});
       },
       [](OfflineYard& y) { y.me->pick(Part::Crunk); },
       {{"Действие", "Action"}, Text{"Двигатель", "Engine"}, std::nullopt, {{"butt4", "CrunkCollect"}}, true, false}},
      {"front seat",
       [](OfflineYard& y) -> wy::SceneObject& {
         add_part(y.w, Part::SeatDriver, {5, 1, 0});
         return add_target(y.w, by_tag("SeatOld1Pick"), {0, 1, 0});
       },
       {},
       {{"Сесть", "Sit down"}, std::nullopt, Text{"Взять", "Take"}, {{"butt4", "PickUp"}, {"butt10", "PickSeatDriver"}},
        true, true}},
      {"rear seat", [](OfflineYard& y) -> wy::SceneObject& { return add_target(y.w, by_tag("ZadPass1"), {0, 1, 0}); },
       {}, {{"Сесть", "Sit down"}, Text{"", ""}, std::nullopt, {{"butt4", "ZadPass1"}}, true, false}},
      {"handle, closed",
       [](OfflineYard& y) -> wy::SceneObject& { return add_target(y.w, by_tag("kapot2"), {0, 1, 0}); }, {},
       {{"Открыть капот", "Open the hood"}, Text{"Капот", "The hood"}, std::nullopt, {{"butt4", "OpenKapot"}}, true,
        false}},
      {"handle, open",
       [](OfflineYard& y) -> wy::SceneObject& { return add_target(y.w, by_tag("kapot2"), {0, 1, 0}); },
       [](OfflineYard& y) { *y.me->flag("kapotisOpen") = true; },
       {{"Закрыть капот", "Close the hood"}, Text{"Капот", "The hood"}, std::nullopt,
        {{"butt4", "OpenKapot"}, {"butt4", "CloseKapot"}}, true, false}},
  };
}

std::string in(const Text& t, const std::string& lang) {
  if (lang == "Ru") return std::string(t.ru);
  if (lang == "Eng") return std::string(t.en);
  return kBefore;  // any other value leaves labels as they were
}

TEST(Dispatcher, PromptsAndBindingsOfEveryRowKindInEachLanguage) {
  for (const std::string lang : {"Ru", "Eng", "Por"})
    for (const KindCase& c : kind_cases()) {
      SCOPED_TRACE(std::string(c.name) + " in " + lang);
      OfflineYard y(lang);
      wy::SceneObject& target = c.place(y);
      y.start();
      if (c.before_aim) c.before_aim(y);
      for (wy::RichLabel* l : {&y.action_label(), &y.take_out_label(), &y.part_name()}) l->text = kBefore;
      aim(*y.me, target);
      y.w.step();
      EXPECT_EQ(y.action_label().text, in(c.expect.action, lang));
      EXPECT_EQ(y.part_name().text, c.expect.part_name ? in(*c.expect.part_name, lang) : kBefore);
      EXPECT_EQ(y.take_out_label().text, c.expect.take_out ? in(*c.expect.take_out, lang) : kBefore);
      EXPECT_EQ(y.action().listener_count() + y.take_out().listener_count(), c.expect.bound.size());
      for (auto [button, handler] : c.expect.bound) EXPECT_EQ(y.bound(hud_button(y.w, button), handler), 1) << handler;
      EXPECT_EQ(image_on(y.w, "butt4"), c.expect.action_image);
      EXPECT_EQ(image_on(y.w, "butt10"), c.expect.take_out_image);
    }
}

TEST(Dispatcher, FitRowBindsOnlyTheCarriedPartsHandlerAndKeepsItsLabel) {
  OfflineYard y("Ru");
  add_part(y.w, Part::NewWheel1FL, {5, 1, 0});
  add_part(y.w, Part::Crunk, {8, 1, 0});
  wy::SceneObject& slot = add_target(y.w, by_tag("LeftWheelCar"), {0, 1, 0});
  y.start();
  y.me->pick(Part::NewWheel1FL);
  aim(*y.me, slot);
  y.w.step();
  EXPECT_EQ(y.bound(y.action(), "NewWheelFL1Car"), 1);
  EXPECT_EQ(y.action().listener_count(), 1u);
  EXPECT_EQ(y.part_name().text, "FL колесо");

  // Carrying something else: nothing bound, the label still names the slot.
  OfflineYard z("Ru");
  add_part(z.w, Part::Crunk, {5, 1, 0});
  wy::SceneObject& slot2 = add_target(z.w, by_tag("LeftWheelCar"), {0, 1, 0});
  z.start();
  z.me->pick(Part::Crunk);
  aim(*z.me, slot2);
  z.w.step();
  EXPECT_EQ(z.action().listener_count(), 0u);
  EXPECT_EQ(z.part_name().text, "FL колесо");
  // With a part in the hand a loose part under the ray is named but not offered.
  aim(*z.me, add_part(z.w, Part::Clutch, {0, 1, 8}));
  z.w.step();
  EXPECT_EQ(z.part_name().text, "Сцепление");
  EXPECT_EQ(z.action().listener_count(), 0u);
}

TEST(Dispatcher, MissStepClearsLabelsAndUnbindsButKeepsTheDropBinding) {
  for (const std::string lang : {"Ru", "Por"}) {
    SCOPED_TRACE(lang);
    OfflineYard y(lang);
    wy::SceneObject& crank = add_part(y.w, Part::Crunk, {0, 1, 0});
    wy::SceneObject& seat = add_target(y.w, by_tag("SeatOld1Pick"), {0, 1, 4});
    add_part(y.w, Part::SeatDriver, {5, 1, 0});
    add_part(y.w, Part::Clutch, {8, 1, 0});
    wy::SceneObject& ground = add_target(y.w, by_name("Ground"), {0, 1, 8});
    y.start();
    aim(*y.me, seat);
    y.w.step();
    aim(*y.me, crank);
    y.w.step();
    ASSERT_EQ(y.action().listener_count() + y.take_out().listener_count(), 3u);
    y.take_out_label().text = y.part_name().text = y.action_label().text = kBefore;

    // An object no row knows is a miss, like no hit at all.
    for (wy::SceneObject* where : {&ground, static_cast<wy::SceneObject*>(nullptr)}) {
      if (where) aim(*y.me, *where);
      else aim_at_nothing(*y.me);
      y.w.step();
      EXPECT_EQ(y.part_name().text, "");
      EXPECT_EQ(y.action_label().text, "");
      EXPECT_EQ(y.take_out_label().text, "");
      EXPECT_EQ(y.action().listener_count() + y.take_out().listener_count(), 0u);
      EXPECT_FALSE(image_on(y.w, "butt4"));
      EXPECT_FALSE(image_on(y.w, "butt10"));
    }
    // A carried part's drop handler is still offered while the ray hits nothing.
    y.me->pick(Part::Clutch);
    y.w.step();
    EXPECT_EQ(y.bound(y.drop(), "DropClutch"), 1);
    EXPECT_TRUE(image_on(y.w, "butt5"));
    EXPECT_EQ(y.drop_label().text, lang == "Ru" ? "Бросить" : "");
    EXPECT_EQ(y.action().listener_count(), 0u);
  }
}

TEST(Dispatcher, SeatedRayOfLengthZeroHitsNothing) {
  OfflineYard y("Eng");
  wy::SceneObject& crank = add_part(y.w, Part::Crunk, {0, 1, 0});
  y.start();
  aim(*y.me, crank);
  y.me->VectorHit = 0;
  y.w.step();
  EXPECT_EQ(y.action().listener_count(), 0u);
  EXPECT_EQ(y.part_name().text, "");
  y.me->VectorHit = 2;
  y.w.step();
  EXPECT_EQ(y.part_name().text, "Crankshaft");
}

TEST(Dispatcher, BindingsStayOnePerHandlerAndTheRayMovingStraightOnTakesBoth) {
  OfflineYard y("Ru");
  wy::SceneObject& crank = add_part(y.w, Part::Crunk, {0, 1, 0});
  wy::SceneObject& clutch = add_part(y.w, Part::Clutch, {0, 1, 4});
  y.start();
  aim(*y.me, crank);
  y.w.run_frames(20);
  EXPECT_EQ(y.bound(y.action(), "PickCrunk"), 1);
  // Straight on to the clutch without a miss between: both picks stay bound (kept as is).
  aim(*y.me, clutch);
  y.w.step();
  EXPECT_EQ(y.action().listener_count(), 2u);
  ASSERT_TRUE(y.action().press());
  EXPECT_TRUE(y.me->carried_flag(Part::Crunk));
  EXPECT_TRUE(y.me->carried_flag(Part::Clutch));
  EXPECT_EQ(crank.parent(), y.me->headtarget.get());
  EXPECT_EQ(clutch.parent(), y.me->headtarget.get());

  // The drop step: each carried part's drop handler once, however long it is carried; the
  // button's object is left to the picks.
  aim_at_nothing(*y.me);
  y.w.run_frames(20);
  EXPECT_EQ(y.drop().listener_count(), 2u);
  EXPECT_EQ(y.bound(y.drop(), "DropCrunk"), 1);
  EXPECT_EQ(y.bound(y.drop(), "DropClutch"), 1);
  EXPECT_EQ(y.drop_label().text, "Бросить");
  // One press drops both.
  ASSERT_TRUE(y.drop().press());
  EXPECT_FALSE(y.me->carried_flag(Part::Crunk));
  EXPECT_FALSE(y.me->carried_flag(Part::Clutch));
  EXPECT_TRUE(y.me->ruka);
  EXPECT_EQ(crank.parent(), nullptr);
  EXPECT_EQ(clutch.parent(), nullptr);
  EXPECT_EQ(y.drop().listener_count(), 0u);
}

TEST(Dispatcher, FirstTickFindsPartnersAndOnlyTheLocalPlayerHidesTheVehicleCamera) {
  OfflineYard y("Eng");
  // The camera object may already be hidden when a player starts; it is found all the same.
  y.w.find_with_tag("CarCamera")->set_active(false);
  add_part(y.w, Part::Detal01, {0, 1, 0}).set_active(false);
  y.start();
  EXPECT_EQ(y.me->language, "Eng");
  EXPECT_NE(y.me->CarCamera.get(), nullptr);
  EXPECT_EQ(y.me->buttonWheels->object().tag(), "butt5");  // inactive at start
  EXPECT_EQ(y.me->help2->object().parent(), &y.me->buttonWheels->object());
  EXPECT_NE(y.me->part(Part::Detal01), nullptr);
  EXPECT_NE(y.me->car(), nullptr);
  EXPECT_NE(y.me->car_view(), nullptr);
  EXPECT_EQ(y.me->PV.get(), y.me->object().get_component<wy::NetworkView>());
  // The engine assembly is looked up on the frame ticks, whenever it appears.
  EXPECT_EQ(y.me->part(Part::engine), nullptr);
  wy::SceneObject& engine = add_part(y.w, Part::engine, {5, 1, 0});
  y.w.step();
  EXPECT_EQ(y.me->part(Part::engine), &engine);

  // Every copy keeps the driver's exit point with its marker, and looks a fitted door's
  // object up while its fit event is set.
  wy::SceneObject& exit = y.w.create_object("DriverExit");
  exit.set_tag("LeftDoor2");
  exit.set_position({1, 2, 3});
  wy::SceneObject& door = y.w.create_object("DoorHandle");
  door.set_tag("textZapas1");
  y.w.step();
  EXPECT_EQ(std::get<float>(y.me->type().field("y")->get(*y.me)), 2.0f);
  exit.set_position({4, 5, 6});
  y.w.step();
  EXPECT_EQ(std::get<float>(y.me->type().field("z")->get(*y.me)), 6.0f);
  EXPECT_EQ(y.me->object_field("DoorCarLF")->get(), nullptr);
  y.me->fit_event(Part::DoorFL) = true;
  y.w.step();
  EXPECT_EQ(y.me->object_field("DoorCarLF")->get(), &door);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

// Every handler the tables bind or call by name is declared once, with the right shape, and no
// two fields or methods share a name (a second one would never be reached).
TEST(Declarations, EveryTableNameIsDeclaredOnceWithItsShape) {
  register_all();
  const wy::TypeInfo& t = wy::type_info<MissionComplite>();
  std::set<std::string> fields, methods;
  for (const auto& f : t.fields()) EXPECT_TRUE(fields.insert(f.name).second) << f.name;
  for (const auto& m : t.methods()) EXPECT_TRUE(methods.insert(m.name).second) << m.name;
  auto expect = [&](std::string_view name, bool receiver, wy::ArgKind arg) {
    const wy::MethodInfo* m = t.method(name);
    ASSERT_NE(m, nullptr) << name;
    EXPECT_EQ(m->receiver, receiver) << name;
    EXPECT_EQ(m->arg, arg) << name;
  };
  for (const PartRow& row : kPartTable) {
    for (const PickHandler& h : row.picks()) expect(h.handler, false, wy::ArgKind::None);
    expect(row.drop_handler, false, wy::ArgKind::None);
    expect(row.drop_call, true, wy::ArgKind::None);
    for (std::string_view f : {row.field, row.carried_flag, row.fit_event}) EXPECT_NE(t.field(f), nullptr) << f;
  }
  for (const FitRow& row : kFitTable) {
    expect(row.fit_handler, false, wy::ArgKind::None);
    expect(row.fit_call, true, wy::ArgKind::None);
  }
  for (const ClaimCallRow& c : kClaimCalls) expect(c.name, true, wy::ArgKind::Int);
  // Every handler a dispatch row binds is one of ours, or belongs to the seats and doors.
  for (const DispatchRow& row : kDispatchTable)
    for (const DispatchBinding& b : row.bindings())
      if (!t.method(b.handler)) {
        const bool later = row.kind == RowKind::front_seat || row.kind == RowKind::rear_seat || row.kind == RowKind::handle;
        EXPECT_TRUE(later) << "row " << row.number << " " << b.handler;
      }
}

}  // namespace
}  // namespace game::test
