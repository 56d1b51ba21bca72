// The garage set-up, the purchase of shop parts, the turning preview copy and paint.
#include "garage/animated_car_parts.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/render/renderer.h"
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// Adds a shop root and the two sounds to the garage fixture, whose own set-up has to run first.
class Shop : public Garage {
 public:
  SceneObject* shop = nullptr;
  void SetUp() override {
    Garage::SetUp();
    shop = &w.create_object("Shop");
    core->ShopGO = wy::ObjectRef(shop);
    core->Buy = sound("buy");
    core->Spray = sound("spray");
  }
  // Files the part in PartsInShop in call order, so the first part put on sale has PartIndex 0.
  // Layer 5 differs from the layers expected on copies, 0 when bought and 8 in preview, so a copy
  // that kept its source's layer would be noticed.
  CarPart& on_sale(const std::string& name, int price) {
    SceneObject& o = w.create_object(name, shop);
    o.set_layer(5);
    // The extents 1, 2 and 4 differ on purpose of the centring test: a swapped axis changes the
    // centre.
    o.add_component<wy::MeshHolder>().vertices = {{0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 4}};
    auto& p = o.add_component<CarPart>();
    p.showedname = name;
    p.Price = price;
    core->PartsInShop.emplace_back(&p);
    return p;
  }
};

// The price equals the whole purse, which pins the comparison: 8500 against 8500 buys and leaves
// 0. The next part costs 1 and must be refused.
TEST_F(Shop, MoneyEqualToThePriceBuysThenTheEmptyPurseRefusesWithOnlyATip) {
  CarPart& pricey = on_sale("Turbo Kit", 8500);
  EXPECT_EQ(core->Money, 8500);
  core->BuyPart(&pricey);
  EXPECT_EQ(core->Money, 0);
  ASSERT_EQ(core->InactiveCarParts.size(), 1u);
  // Counted between the two purchases, so a copy made before the refusal would show up as an extra
  // child.
  const size_t objects = garage->children().size();
  core->BuyPart(&on_sale("Air Filter", 1));
  EXPECT_EQ(core->Money, 0);
  EXPECT_EQ(core->InactiveCarParts.size(), 1u);
  EXPECT_EQ(garage->children().size(), objects);
  EXPECT_EQ(core->TextToShow, "You don't have enough money!");
  EXPECT_EQ(core->FontSize, 24);
  EXPECT_EQ(core->boxwidth, 348);
  EXPECT_EQ(core->timeToShow, 3);
  EXPECT_EQ(plays("error"), 1);
  EXPECT_EQ(plays("buy"), 1);
}

TEST_F(Shop, ABoughtCopyArrivesAloneInactiveOnLayerZeroUnderTheGarageAndTwiceMeansTwoCopies) {
  CarPart& kit = on_sale("Gearbox X1", 100);  // ten characters
  SceneObject& nested = w.create_object("Nested Gear", &kit.object());
  // The nested object is a part in its own right and must not come along with the purchase, unlike
  // the plain Bolt below.
  nested.add_component<CarPart>().showedname = "Nested Gear";
  w.create_object("Bolt", &kit.object());  // plain children come along
  core->BuyPart(&kit);
  core->BuyPart(&kit);
  // Destroyed things leave at the end of the frame, so the step comes before the children are
  // counted.
  w.step();
  ASSERT_EQ(core->InactiveCarParts.size(), 2u);
  CarPart* a = core->InactiveCarParts[0].get();
  CarPart* b = core->InactiveCarParts[1].get();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_NE(a, &kit);
  EXPECT_EQ(a->showedname, b->showedname);
  for (CarPart* p : {a, b}) {
    EXPECT_EQ(p->object().parent(), garage);
    EXPECT_FALSE(p->object().active_self());
    EXPECT_EQ(p->object().layer(), 0);
    EXPECT_EQ(p->object().get_components_in_children<CarPart>(true).size(), 1u);
    EXPECT_NE(p->object().find_child("Bolt"), nullptr);
  }
  // Two purchases at 100 each: 8500 - 200 = 8300.
  EXPECT_EQ(core->Money, 8300);
  EXPECT_EQ(core->TextToShow, "Gearbox X1 added to garage");
  EXPECT_EQ(core->FontSize, 14);
  // The width follows the name's length: ten characters give 196 here, while the eleven of "Racing
  // Seat" give 203 in the screens test, 7 more at font size 14.
  EXPECT_EQ(core->boxwidth, 196);
  EXPECT_EQ(plays("buy"), 2);
}

// The missing sound costs only a log line; the price of 10 is still taken.
TEST_F(Shop, APurchaseWithoutABuySoundWarnsAndStillBuys) {
  core->Buy = {};
  core->BuyPart(&on_sale("Mirror", 10));
  EXPECT_EQ(core->Money, 8490);
  EXPECT_TRUE(w.log().contains("Buy sound of car construction core is not assigned!"));
}

// Makes two previews in a row. The second must start from PreviewPartDummyDefPos, not from where
// the dummy happens to stand, and must then bring the dummy to the middle of the copy's hull so
// that the part turns about its own centre.
TEST_F(Shop, ThePreviewCopyIsCentredOnTheDummyAtItsWorldRotationOnLayerEightAndReplacesTheLast) {
  SceneObject& dummy = w.create_object("PreviewPartDummy");
  dummy.set_position({10, 0, 0});
  core->PreviewPartDummy = wy::ObjectRef(&dummy);
  core->PreviewPartDummyDefPos = {10, 0, 0};
  CarPart& first = on_sale("Hood", 10);
  CarPart& second = on_sale("Door", 10);
  second.defWorldRot = wy::euler(0, 90, 0);
  core->PartIndex = 0;
  core->MakePreviewPart();
  SceneObject* old = core->PreviewPart.get();
  ASSERT_NE(old, nullptr);
  dummy.set_position({50, 50, 50});  // wherever the turntable left it
  core->PartIndex = 1;
  core->MakePreviewPart();
  SceneObject* copy = core->PreviewPart.get();
  ASSERT_NE(copy, nullptr);
  // Read before any further step, while the replaced object can still be asked whether it was
  // destroyed.
  EXPECT_TRUE(old->destroyed());
  EXPECT_NE(copy, &second.object());
  EXPECT_TRUE(copy->active_self());
  EXPECT_EQ(copy->layer(), 8);
  EXPECT_EQ(copy->parent(), &dummy);
  // The hull's own centre is (0.5, 1, 2). A quarter turn about y takes it to (2, 1, -0.5), and the
  // dummy's default x of 10 is added to that.
  EXPECT_TRUE(wy::approx(copy->rotation(), second.defWorldRot));
  // The hull spans x 0..1, y 0..2, z 0..4; turned 90 about y its world centre is (10+2, 1, -0.5).
  EXPECT_NEAR(dummy.position().x, 12, 1e-4);
  EXPECT_NEAR(dummy.position().y, 1, 1e-4);
  EXPECT_NEAR(dummy.position().z, -0.5f, 1e-4);
  // The copy is a child of the dummy, so moving the dummy alone would drag it along. Its x staying
  // at 10 shows that the shift was made up for.
  EXPECT_NEAR(copy->position().x, 10, 1e-4);  // the copy itself did not move
  EXPECT_FALSE(first.object().destroyed());

  // Two parts are on sale, so 2 is the first index past the end. The earlier preview must survive
  // the refused call.
  core->PartIndex = 2;  // outside the list: nothing
  core->MakePreviewPart();
  EXPECT_EQ(core->PreviewPart.get(), copy);
}

struct PaintCase {
  const char* name;
  bool shared;  // materials named like their source, not "(Instance)"
  int colour;
  bool painted;
};

class Paint : public Shop, public ::testing::WithParamInterface<PaintCase> {};

// Index 1 picks blue from the two colours. Index 2 and index -1 both fall outside the list and
// leave every material white, yet the spray is still heard once.
TEST_P(Paint, OnlyTheTwoPaintMaterialsTakeTheChosenColourAndTheSprayAlwaysPlays) {
  const PaintCase& c = GetParam();
  core->CarPaintMaterial = "CarPaint";
  core->RimPaintMaterial = "RimPaint";
  core->BodyColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
  core->ColorSelected = c.colour;
  SceneObject& door = w.create_object("Door");
  auto& r = door.add_component<wy::Renderer>();
  // CarPaintX begins with a paint material's name but must stay white, so a match by prefix fails
  // here. The names must also match when the renderer hands out instances, whose names carry a
  // suffix.
  r.materialNames = {"Chrome", "CarPaint", "RimPaint", "CarPaintX"};
  r.useSharedMaterials = c.shared;
  core->PaintPart(&door);
  const auto& m = r.materials();
  const wy::Color white{1, 1, 1, 1}, blue{0, 0, 1, 1};
  EXPECT_EQ(m[0]->color(), white);
  EXPECT_EQ(m[1]->color(), c.painted ? blue : white);
  EXPECT_EQ(m[2]->color(), c.painted ? blue : white);
  EXPECT_EQ(m[3]->color(), white);
  EXPECT_EQ(plays("spray"), 1);
}

INSTANTIATE_TEST_SUITE_P(Garage, Paint,
                         ::testing::Values(PaintCase{"instances", false, 1, true}, PaintCase{"shared", true, 1, true},
                                           PaintCase{"colour_past_the_list", false, 2, false},
                                           PaintCase{"negative_colour", false, -1, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// An object without a renderer and a null object must both be tolerated, with the missing sound
// reported in the log.
TEST_F(Shop, PaintWithoutARendererOrSprayOnlyWarns) {
  core->Spray = {};
  core->BodyColors = {{1, 0, 0, 1}};
  core->PaintPart(&w.create_object("Bare"));
  core->PaintPart(nullptr);
  EXPECT_TRUE(w.log().contains("Spray sound of car constructor core is not assigned!"));
}

// The first tick with a scene-like layout: the car below a container, a preview camera.
class FirstTick : public Shop {
 public:
  SceneObject* cars = nullptr;
  SceneObject* point = nullptr;
  void SetUp() override {
    Shop::SetUp();
    cars = &w.create_object("Cars");
    car->set_parent(cars, false);
    core->CarsContainer = wy::ObjectRef(cars);
    point = &w.create_object("GaragePoint");
    // A point off the origin and turned by 30 degrees makes both halves of the placement visible.
    point->set_pose({3, 0, 4}, wy::euler(0, 30, 0));
    core->GaragePoint = wy::ObjectRef(point);
  }
  // Left out of SetUp so that the idle test can run without the camera; the other tests call it
  // before their first step.
  void with_preview_camera() {
    core->PreviewCamera = wy::Ref<wy::Camera>(&w.create_object("Preview Camera").add_component<wy::Camera>());
  }
};

TEST_F(FirstTick, WithoutAPreviewCameraTheConstructorStaysIdle) {
  on_sale("Hood", 10);
  // on_sale has already filed the hood by hand. Emptying the list shows whether the tick gathers
  // shop parts itself: here it must not, and in the next test it must find exactly one.
  core->PartsInShop.clear();
  core->Car = wy::ObjectRef(car);
  w.step();
  EXPECT_TRUE(w.log().contains("Assign preview camera to CarConstructionCore", wy::LogLevel::error));
  EXPECT_FALSE(core->AreNecessaryVarsAssigned);
  EXPECT_TRUE(core->PartsInShop.empty());
  EXPECT_TRUE(car->active_self());  // nothing was prepared
  // Lowered by hand, so that a set-up on a later tick would raise it again. It stays down, which
  // shows that the constructor is idle beyond its first tick as well.
  core->ConstructionModeInitialized = false;
  w.step();
  EXPECT_FALSE(core->ConstructionModeInitialized);
}

TEST_F(FirstTick, AnEditorSetCarIsShownAndSetUpAtTheGaragePointWithShopPartsHidden) {
  with_preview_camera();
  CarPart& hood = on_sale("Hood", 10);
  // The 20 degrees must reappear in defRot, which shows that the tick records a shop part's
  // rotation as well as hiding the part.
  hood.object().set_local_euler_angles({0, 0, 20});
  core->PartsInShop.clear();
  // The seat and the steering wheel are enough to pass the body check in this fixture.
  mount(body("Seat", BodyPartType::DriverSeat));
  mount(body("Wheel", BodyPartType::SteeringWheel));
  SceneObject& other = w.create_object("Pickup", cars);
  other.add_component<ParametersKeeper>();
  // The car arrives spinning, and placing it at the garage point must also stop the spin.
  car->get_component<wy::RigidBody>()->set_angular_velocity({0, 3, 0});
  core->Car = wy::ObjectRef(car);
  w.step();
  ASSERT_TRUE(core->AreNecessaryVarsAssigned);
  EXPECT_FALSE(other.active_self());
  EXPECT_TRUE(car->active_self());
  EXPECT_TRUE(core->ConstructionModeInitialized);
  EXPECT_TRUE(core->isBodyOk);
  EXPECT_TRUE(core->bodyparttypeindex[static_cast<size_t>(BodyPartType::DriverSeat)]);
  EXPECT_TRUE(core->BodyShow && core->SuspensionShow && core->EngineShow);
  ASSERT_EQ(core->PartsInShop.size(), 1u);
  EXPECT_FALSE(hood.object().active_self());
  EXPECT_NEAR(hood.defRot.z, 20, 1e-3);
  EXPECT_NEAR(car->position().x, 3, 1e-4);
  EXPECT_TRUE(wy::approx(car->rotation(), point->rotation()));
  EXPECT_EQ(car->get_component<wy::RigidBody>()->angular_velocity().y, 0);
  EXPECT_TRUE(w.log().contains("Camera controller is not assigned to main camera!", wy::LogLevel::error));
}

TEST_F(FirstTick, ChoosingAnotherCarLeavesTheFirstCarsPartsOnIt) {
  with_preview_camera();
  CarPart& seat = body("Seat", BodyPartType::DriverSeat);
  mount(seat);
  SceneObject& other = w.create_object("Pickup", cars);
  // The new car needs roots of its own, because core's Body must move on to the child of that name
  // under the chosen car.
  for (const char* root : {"Body", "Engine", "Suspension"}) w.create_object(root, &other);
  other.add_component<ParametersKeeper>();
  w.step();
  core->DeactiveateCars();
  other.set_active(true);
  core->Car = wy::ObjectRef(&other);
  core->ConstructionModeInitialize();
  EXPECT_TRUE(seat.object().is_descendant_of(*car));
  // Asks for the seat's own flag, which stays up although the car above it is switched off.
  EXPECT_TRUE(seat.object().active_self());
  EXPECT_FALSE(car->active_self());
  EXPECT_EQ(core->Body.get(), other.find_child("Body"));
  EXPECT_EQ(listed(seat), 0);
}

TEST_F(FirstTick, ACarWithoutARigidBodyGetsOneAndAMissingGaragePointPutsItAtTheOrigin) {
  with_preview_camera();
  core->GaragePoint = {};
  SceneObject& bare = w.create_object("Bare", cars);
  // Starts away from the origin, so that ending at x = 0 proves the car was moved.
  bare.set_position({5, 5, 5});
  bare.add_component<ParametersKeeper>();
  core->Car = wy::ObjectRef(&bare);
  w.step();
  EXPECT_NE(bare.get_component<wy::RigidBody>(), nullptr);
  EXPECT_NEAR(bare.position().x, 0, 1e-5);
  EXPECT_TRUE(w.log().contains("Garage point transform of car construction core script is not assigned! Car set to (0,0,0)."));
}

}  // namespace
}  // namespace Morvik::test
