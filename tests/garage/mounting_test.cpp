// Mounting and unmounting: the tip, its font, width and seconds, the sounds, the garage list,
// the slot flag, the parent and the mass, case by case.
#include <functional>
#include <random>

#include "platform/physics/collider.h"
#include "tests/garage/garage_fixture.h"

namespace Morvik::test {
namespace {

// GoogleTest accepts only ASCII letters, digits and underscores in a parameter name, so every
// other character becomes an underscore: "any-of met" turns into any_of_met. Two descriptions that
// differ just in punctuation would end up with the same name, which GoogleTest rejects within a
// suite. The cast to unsigned char is needed because std::isalnum is undefined for negative values
// other than EOF.
std::string case_name(const char* what) {
  std::string n;
  for (const char* c = what; *c; ++c) n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return n;
}

// One row of the mounting table. The setup runs on the live fixture and may mount other parts
// first; the remaining fields describe what has to hold after the one mount under test.
struct MountCase {
  const char* what;
  // Mounts what the case needs and returns the part to mount.
  std::function<CarPart&(Garage&)> setup;
  const char* tip;  // "" for none
  // Font and width are compared only when a tip is expected, so rows without a tip leave them 0.
  // The errors field counts error sounds, since one refusal can play more than one.
  int font, width, errors;
  bool mounted;
  const char* parent;  // of the part afterwards
};

class Mounts : public Garage, public ::testing::WithParamInterface<MountCase> {};

// Runs one row: the setup, a snapshot of sounds, mass and slot flag, the mount itself, then a
// comparison of every visible result. A refused part has to stay in the garage list exactly once,
// under the garage object, with the car's mass unchanged.
TEST_P(Mounts, FollowTheRules) {
  const MountCase& c = GetParam();
  CarPart& p = c.setup(*this);
  // The setup may have mounted parts or raised a tip of its own, so the tip is cleared and the
  // counters are read only after it.
  forget_tip();
  const int errors = plays("error"), mounts = plays("mount");
  const int mass = core->car_mass;
  // The flag may be null, so each use is guarded. Its value is copied before the mount because the
  // pointer refers to the live table, which the mount can change.
  bool* flag = core->slot_flag(p);
  const bool taken = flag && *flag;
  mount(p);
  EXPECT_EQ(core->TextToShow, c.tip);
  if (*c.tip) {
    EXPECT_TRUE(core->ShowTipText);
    EXPECT_EQ(core->FontSize, c.font);
    EXPECT_EQ(core->boxwidth, c.width);
    EXPECT_FLOAT_EQ(core->timeToShow, 3);
  }
  EXPECT_EQ(plays("error") - errors, c.errors);
  EXPECT_EQ(plays("mount") - mounts, c.mounted ? 1 : 0);
  EXPECT_EQ(mounted(p), c.mounted);
  EXPECT_EQ(listed(p), c.mounted ? 0 : 1);
  EXPECT_EQ(p.object().parent()->name(), c.parent);
  EXPECT_EQ(core->car_mass, mass + (c.mounted ? p.mass : 0));
  if (flag) {
    // A refusal leaves the flag as it was: still true for a second hood, whose slot is taken, and
    // still false for the second mirror, which is refused for its name while its own slot is free.
    EXPECT_EQ(*flag, c.mounted || taken);
  }
  EXPECT_EQ(p.object().get_component<wy::MeshCollider>() != nullptr, c.mounted);
}

// Gives a case a body that is already on the car. Cases that need an unmet dependency make the
// body with body() instead, which leaves it in the garage list.
CarPart& sedan_body(Garage& g) {
  CarPart& b = g.body("Sedan Body", BodyPartType::CarBody, 400);
  g.mount(b);
  return b;
}

// The lambdas capture nothing and run inside the test body, so the fixture they receive has
// already been through SetUp. Widths are written as letters times 12 plus a fixed part wherever
// the tip contains a name, so the sum can be checked against the text.
INSTANTIATE_TEST_SUITE_P(
    Table, Mounts,
    ::testing::Values(
        MountCase{"any-of met hangs below the match",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    CarPart& b = sedan_body(m);
                    CarPart& h = m.body("Hood", BodyPartType::Hood);
                    // A met dependency decides the parent too: the hood hangs below the body it
                    // matched and not below the Body root.
                    Garage::depends(h, false, {&b});
                    return h;
                  },
                  "", 0, 0, 0, true, "Sedan Body"},
        MountCase{"any-of unmet refuses a dependent part",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    CarPart& b = m.body("Sedan Body", BodyPartType::CarBody);
                    CarPart& other = m.body("Coupe Body", BodyPartType::CarBody);
                    CarPart& h = m.body("Hood", BodyPartType::Hood);
                    // Neither body is on the car, so the tip joins both names with "or". "Sedan
                    // Body or Coupe Body" has 10 + 4 + 10 = 24 letters, which makes the width 24 x
                    // 12 + 156 = 444.
                    Garage::depends(h, false, {&b, &other});
                    return h;
                  },
                  "Mount Sedan Body or Coupe Body first!", 24, 24 * 12 + 156, 1, false, "Garage"},
        MountCase{"any-of unmet, not dependent: mounted on the root",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    CarPart& b = m.body("Sedan Body", BodyPartType::CarBody);
                    CarPart& h = m.body("Hood", BodyPartType::Hood);
                    // With Dependent false an unmet list is no reason to refuse; having no match
                    // to hang from, the hood falls back to the Body root.
                    Garage::depends(h, false, {&b}, false);
                    return h;
                  },
                  "", 0, 0, 0, true, "Body"},
        MountCase{"any-of met, not dependent: the match still becomes the parent",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    CarPart& b = sedan_body(m);
                    CarPart& h = m.body("Hood", BodyPartType::Hood);
                    // The Dependent flag only governs refusal. The list is still searched for a
                    // parent, so the mounted body takes the hood.
                    Garage::depends(h, false, {&b}, false);
                    return h;
                  },
                  "", 0, 0, 0, true, "Sedan Body"},
        MountCase{"any-of with an empty list never mounts a dependent part",
                  [](Garage& g) -> CarPart& {
                    CarPart& h = g.body("Spoiler", BodyPartType::Other);
                    // An empty list holds nothing that could match, so a dependent part is
                    // refused. No names go into the tip, which leaves two spaces in a row and a
                    // width of 0 x 12 + 156.
                    Garage::depends(h, false, {});
                    return h;
                  },
                  "Mount  first!", 24, 156, 1, false, "Garage"},
        MountCase{"a body part of another car's type mounts all the same",
                  [](Garage& g) -> CarPart& {
                    CarPart& h = g.body("Pickup Hood", BodyPartType::Hood);
                    // The car is a Sedan, yet BodyType is no ground for refusal, unlike EngineType
                    // for engine parts.
                    h.BodyType = "Pickup";
                    return h;
                  },
                  "", 0, 0, 0, true, "Body"},
        MountCase{"all-of with an empty list is met",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    CarPart& h = m.body("Grill", BodyPartType::Grill);
                    // With nothing on the list nothing can be missing, so the condition holds, the
                    // opposite of the empty any-of list.
                    Garage::depends(h, true, {});
                    return h;
                  },
                  "", 0, 0, 0, true, "Body"},
        MountCase{"all-of names the missing ones only",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    m.mount(m.eng("Block", EnginePartType::EngineBlock));
                    CarPart& cam = m.eng("Camshaft", EnginePartType::Camshaft);
                    CarPart& crank = m.eng("Crankshaft", EnginePartType::Crankshaft);
                    // The camshaft is mounted and the crankshaft stays in the garage, so only
                    // Crankshaft appears in the tip: 10 letters, 10 x 12 + 156 = 276.
                    m.mount(cam);
                    CarPart& belt = m.eng("Timing Belt", EnginePartType::TimingBelt);
                    Garage::depends(belt, true, {&cam, &crank});
                    return belt;
                  },
                  "Mount Crankshaft first!", 24, 10 * 12 + 156, 1, false, "Garage"},
        MountCase{"a mounted part of the same name refuses even with the slot free",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    // The two mirrors use different slots, so the slot check alone would let the
                    // second one on. The shared name refuses it, and this refusal plays the error
                    // sound twice.
                    m.mount(m.body("Mirror", BodyPartType::MirrorLeft));
                    return m.body("Mirror", BodyPartType::MirrorRight);
                  },
                  "Mirror is already mounted on car!", 24, 6 * 12 + 336, 2, false, "Garage"},
        MountCase{"body slot taken",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    // The names differ but the kind is the same. The tip names the kind, so the
                    // width counts the 4 letters of Hood: 4 x 12 + 336 = 384.
                    m.mount(m.body("Hood A", BodyPartType::Hood));
                    return m.body("Hood B", BodyPartType::Hood);
                  },
                  "Hood is already mounted on car!", 24, 4 * 12 + 336, 1, false, "Garage"},
        MountCase{"one suspension kind at a second wheel",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    // Suspension slots are kept per kind and per wheel, so a wheel at FrontLeft
                    // does not block one at FrontRight. With no hub or disk there, the wheel hangs
                    // from the Suspension root.
                    m.mount(m.susp("Wheel FL", SuspensionPartType::Wheel, Location::FrontLeft));
                    return m.susp("Wheel FR", SuspensionPartType::Wheel, Location::FrontRight);
                  },
                  "", 0, 0, 0, true, "Suspension"},
        MountCase{"one suspension kind twice at one wheel",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    // Kind and location both match, so the slot is taken, and the tip names the
                    // location as well because the kind alone would not tell which wheel is meant.
                    m.mount(m.susp("Wheel FL", SuspensionPartType::Wheel, Location::FrontLeft));
                    return m.susp("Wheel FL 2", SuspensionPartType::Wheel, Location::FrontLeft);
                  },
                  "FrontLeft Wheel is already mounted on car!", 24, 516, 1, false, "Garage"},
        MountCase{"an engine part of the block's type hangs below it",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    // No dependency is given here: an engine part that fits takes the mounted
                    // block as its parent by itself.
                    m.mount(m.eng("Block", EnginePartType::EngineBlock));
                    return m.eng("Camshaft", EnginePartType::Camshaft);
                  },
                  "", 0, 0, 0, true, "Block"},
        MountCase{"an engine part of another type",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    m.mount(m.eng("Block", EnginePartType::EngineBlock));
                    CarPart& p = m.eng("Supercharger V8", EnginePartType::Compressor);
                    // The block keeps the fixture's I4 type, so a V8 part does not fit. This tip
                    // has its own smaller font, 14, and a fixed width of 250.
                    p.EngineType = "V8";
                    return p;
                  },
                  "This part doesn't fit this engine!", 14, 250, 1, false, "Garage"},
        MountCase{"engine slot taken",
                  [](Garage& g) -> CarPart& {
                    auto& m = g;
                    m.mount(m.eng("Block", EnginePartType::EngineBlock));
                    // A different name does not help when the kind's slot is taken. For engine
                    // kinds the fixed part of the width is 348, not the 336 of body kinds: 8 x 12
                    // + 348 = 444.
                    m.mount(m.eng("Camshaft", EnginePartType::Camshaft));
                    return m.eng("Sport Camshaft", EnginePartType::Camshaft);
                  },
                  "Camshaft is already mounted on car!", 24, 8 * 12 + 348, 1, false, "Garage"},
        MountCase{"an engine part with no block",
                  [](Garage& g) -> CarPart& { return g.eng("Camshaft", EnginePartType::Camshaft); },
                  "Mount EngineBlock first!", 24, 288, 1, false, "Garage"}),
    [](const auto& info) { return case_name(info.param.what); });

// The block is compared in world space because its dummy hangs from the car and the block from the
// Engine root. The camshaft is compared in local space, since its defaults are relative to the
// block.
TEST_F(Garage, TheBlockGoesToItsDummyAndEveryOtherEnginePartToItsDefaultsBelowIt) {
  CarPart& block = eng("Block", EnginePartType::EngineBlock);
  mount(block);
  EXPECT_EQ(block.object().parent()->name(), "Engine");
  EXPECT_TRUE(wy::approx(block.object().position(), pk->Engine.EngineDummy.get()->position()));
  CarPart& cam = eng("Camshaft", EnginePartType::Camshaft);
  cam.DefLocalPos = {0, 0.2f, 0.1f};
  cam.defRot = {0, 90, 0};
  mount(cam);
  EXPECT_TRUE(wy::approx(cam.object().local_position(), Vec3{0, 0.2f, 0.1f}));
  // The angle passes through a rotation and back, so it is compared with a small tolerance.
  EXPECT_NEAR(cam.object().local_euler_angles().y, 90, 1e-3);
}

// One row of the unmounting table. The width is compared only when a tip is expected, and whether
// the part comes off decides the sounds, the parent, the list and the slot flag that follow.
struct UnmountCase {
  const char* what;
  std::function<CarPart&(Garage&)> setup;  // returns the part to unmount
  const char* tip;
  int width;
  bool comes_off;
};

class Unmounts : public Garage, public ::testing::WithParamInterface<UnmountCase> {};

// Runs one row through the same call as the unmount helper. A refusal plays one error sound and
// leaves the part on the car and out of the list; a success plays one unmount sound and no error.
TEST_P(Unmounts, FromThePointer) {
  const UnmountCase& c = GetParam();
  CarPart& p = c.setup(*this);
  forget_tip();
  const int errors = plays("error"), offs = plays("unmount");
  unmount(p);
  EXPECT_EQ(core->TextToShow, c.tip);
  if (*c.tip) {
    EXPECT_EQ(core->boxwidth, c.width);
  }
  EXPECT_EQ(plays("error") - errors, c.comes_off ? 0 : 1);
  EXPECT_EQ(plays("unmount") - offs, c.comes_off ? 1 : 0);
  EXPECT_EQ(mounted(p), !c.comes_off);
  EXPECT_EQ(listed(p), c.comes_off ? 1 : 0);
  // A part that came off must be back in the state part() made it in: inactive, below the garage
  // object and listed once. Its slot has to be free again, or the next part of that kind would be
  // refused.
  if (c.comes_off) {
    EXPECT_EQ(p.object().parent(), garage);
    EXPECT_FALSE(p.object().active_self());
    if (bool* f = core->slot_flag(p)) {
      EXPECT_FALSE(*f);
    }
  }
}

// Prepares a block with plain child objects, with a mounted part, or bare. The rows using it mark
// the limit: one plain child still lets the block off, while two plain children or a single
// mounted part hold it.
CarPart& block_with(Garage& g, int plain_children, bool with_part) {
  auto& m = g;
  CarPart& block = m.eng("Block", EnginePartType::EngineBlock);
  m.mount(block);
  for (int i = 0; i < plain_children; ++i) m.w.create_object("bolt " + std::to_string(i), &block.object());
  if (with_part) m.mount(m.eng("Oil Pan", EnginePartType::OilPan));
  return block;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Unmounts,
    ::testing::Values(
        UnmountCase{"a part another names",
                    [](Garage& g) -> CarPart& {
                      auto& m = g;
                      CarPart& b = m.body("Sedan Body", BodyPartType::CarBody);
                      // The body has to be mounted before the hood so that the hood finds it as
                      // its match. The tip then names the part in the way: 4 x 12 + 192 = 240.
                      m.mount(b);
                      CarPart& h = m.body("Hood", BodyPartType::Hood);
                      Garage::depends(h, false, {&b}, false);  // its Dependent flag plays no part
                      m.mount(h);
                      return b;
                    },
                    "Unmount Hood first!", 4 * 12 + 192, false},
        UnmountCase{"a part with another hanging below it",
                    [](Garage& g) -> CarPart& {
                      auto& m = g;
                      m.mount(m.susp("Hub FL", SuspensionPartType::Hub, Location::FrontLeft));
                      CarPart& disk = m.susp("Brake Disk FL", SuspensionPartType::BrakeDisk, Location::FrontLeft);
                      m.mount(disk);
                      // The wheel names no dependency, but it is mounted after the disk and so
                      // hangs below it. That alone holds the disk: "Wheel FL" has 8 letters, 8 x
                      // 12 + 192 = 288.
                      m.mount(m.susp("Wheel FL", SuspensionPartType::Wheel, Location::FrontLeft));
                      return disk;
                    },
                    "Unmount Wheel FL first!", 8 * 12 + 192, false},
        UnmountCase{"a bare block", [](Garage& g) -> CarPart& { return block_with(g, 0, false); }, "", 0, true},
        UnmountCase{"a block with one plain child object", [](Garage& g) -> CarPart& { return block_with(g, 1, false); }, "", 0, true},
        UnmountCase{"a block carrying a part", [](Garage& g) -> CarPart& { return block_with(g, 0, true); },
                    "Unmount all engine parts before unmounting engine block!", 696, false},
        UnmountCase{"a block with two child objects", [](Garage& g) -> CarPart& { return block_with(g, 2, false); },
                    "Unmount all engine parts before unmounting engine block!", 696, false}),
    [](const auto& info) { return case_name(info.param.what); });

TEST_F(Garage, ASilentUnmountTakesNestedPartsOffFirstAndTheSlotTablesFollow) {
  // Two brake disks at one wheel, the second carrying the wheel: the later disk goes, and the
  // wheel with it into the garage list rather than vanishing inside the disk.
  mount(susp("Hub FL", SuspensionPartType::Hub, Location::FrontLeft));
  CarPart& first = susp("Disk A", SuspensionPartType::BrakeDisk, Location::FrontLeft);
  mount(first);
  CarPart& second = susp("Disk B", SuspensionPartType::BrakeDisk, Location::FrontLeft);
  CarPart& wheel = susp("Wheel FL", SuspensionPartType::Wheel, Location::FrontLeft);
  // MountPart would refuse a second disk at this wheel, so both parts are placed by hand. That
  // takes what a mount does itself: a parent below the car, the active flag and removal from the
  // garage list.
  for (CarPart* p : {&second, &wheel}) {
    p->object().set_parent(pk->Wheels[0].Hub.get());
    p->object().set_active(true);
    std::erase_if(core->InactiveCarParts, [&](const wy::Ref<CarPart>& r) { return r.get() == p; });
  }
  // The wheel moves from the hub to the second disk, so taking that disk off has to deal with the
  // wheel first.
  wheel.object().set_parent(&second.object());
  // The parts were placed by hand, so the car's mass has to be brought up to date before the check
  // takes them off.
  core->RecalculateMass();
  const int sounds = plays("error") + plays("unmount");
  forget_tip();
  // The check finds two disks for one slot and takes off the later one with its wheel, without a
  // sound or a tip.
  core->CheckSameTypePart();
  EXPECT_TRUE(mounted(first));
  EXPECT_FALSE(mounted(second));
  EXPECT_FALSE(mounted(wheel));
  EXPECT_EQ(listed(second), 1);
  EXPECT_EQ(listed(wheel), 1);
  EXPECT_EQ(plays("error") + plays("unmount"), sounds);
  EXPECT_EQ(core->TextToShow, "");
  // Both tables have to follow what is left: the wheel's slot is free because its only wheel went
  // to the garage, while the disk's slot stays taken by the first disk.
  EXPECT_FALSE(core->suspensiontypeindex[static_cast<size_t>(SuspensionPartType::Wheel)][0]);
  EXPECT_TRUE(core->suspensiontypeindex[static_cast<size_t>(SuspensionPartType::BrakeDisk)][0]);
  // The wheel is free to mount again.
  mount(wheel);
  EXPECT_TRUE(mounted(wheel));
}

TEST_F(Garage, OfTwoHoodsTheFirstInHierarchyOrderStays) {
  CarPart& a = body("Hood A", BodyPartType::Hood);
  mount(a);
  CarPart& b = body("Hood B", BodyPartType::Hood);
  // The second hood is attached by hand because a mount would refuse it. It comes after the first
  // one below the Body root, which makes it the one to go.
  b.object().set_parent(car->find_child("Body"));
  b.object().set_active(true);
  std::erase_if(core->InactiveCarParts, [&](const wy::Ref<CarPart>& r) { return r.get() == &b; });
  core->RecalculateMass();
  // Two hoods of 10 each give 20; once the duplicate is taken off, 10 remain.
  EXPECT_EQ(core->car_mass, 20);
  core->CheckSameTypePart();
  EXPECT_TRUE(mounted(a));
  EXPECT_FALSE(mounted(b));
  EXPECT_EQ(listed(b), 1);
  EXPECT_EQ(core->car_mass, 10);
  EXPECT_TRUE(core->bodyparttypeindex[static_cast<size_t>(BodyPartType::Hood)]);
}

TEST_F(Garage, MissingReferencesWarnOrSkipTheirStepAndTheOperationGoesOn) {
  core->ErrorSound = {};
  core->MountSound = {};
  // The component is destroyed and the constructor's reference to it emptied, so the mass has to
  // be kept in car_mass without a rigid body to pass it to.
  w.destroy(*car->get_component<wy::RigidBody>());
  core->car_rigidbody = {};
  CarPart& a = body("Hood A", BodyPartType::Hood);
  // Without its mesh the hood still mounts and counts towards the mass, but gets no pick collider.
  w.destroy(*a.object().get_component<wy::MeshHolder>());
  mount(a);
  // The slot is taken by Hood A, so this mount is refused, which is what brings up the warning for
  // the missing error sound.
  mount(body("Hood B", BodyPartType::Hood));
  EXPECT_TRUE(mounted(a));
  EXPECT_EQ(core->car_mass, 10);
  EXPECT_EQ(a.object().get_component<wy::MeshCollider>(), nullptr);
  EXPECT_TRUE(w.log().contains("Hood A has no mesh to pick it by"));
  EXPECT_TRUE(w.log().contains("Mount sound of car construction core is not assigned!"));
  EXPECT_TRUE(w.log().contains("Error sound of car construction core is not assigned!"));
  // An empty record block: own child objects are not counted, parts below still hold it.
  CarPart& block = eng("Block", EnginePartType::EngineBlock);
  mount(block);
  CarPart& pan = eng("Oil Pan", EnginePartType::OilPan);
  mount(pan);
  // Two plain children would hold the block if its record were in place. With the record emptied
  // below, the mounted oil pan is the only thing left that can hold it.
  for (int i = 0; i < 2; ++i) w.create_object("bolt", &block.object());
  pk->Engine.EngineBlock = {};
  unmount(block);
  EXPECT_TRUE(mounted(block));
  EXPECT_EQ(core->TextToShow, "Unmount all engine parts before unmounting engine block!");
  unmount(pan);
  // Even with no parameters object the unmount runs through: the pan is gone and the two bolts are
  // not counted, so the block comes off.
  core->ParamsKeeper = {};
  unmount(block);
  EXPECT_FALSE(mounted(block));
}

TEST_F(Garage, ABlockWithTwoOwnChildObjectsStaysEvenOnTheSilentPath) {
  CarPart& block = eng("Block", EnginePartType::EngineBlock);
  mount(block);
  for (int i = 0; i < 2; ++i) w.create_object("bolt", &block.object());
  // Unlike the duplicate check, which takes nested parts off first, this call has no parts to take
  // off: the plain child objects hold the block, and it neither leaves the car nor enters the
  // garage list.
  core->UnMountPart(&block, false, false);
  EXPECT_TRUE(mounted(block));
  EXPECT_EQ(listed(block), 0);
}

// Random mounts and unmounts on a full set of parts keep every owned part in exactly one
// place, and the slot tables as a rebuild would leave them.
TEST_F(Garage, ManyRandomMountsAndUnmountsKeepTheInvariants) {
  CarPart& b = body("Sedan Body", BodyPartType::CarBody, 400);
  // These four depend on the body, so the walk meets refusals both ways: they cannot go on without
  // it, and it cannot come off while one of them is on.
  for (auto k : {BodyPartType::Hood, BodyPartType::TrunkDoor, BodyPartType::SteeringWheel, BodyPartType::DriverSeat}) {
    CarPart& p = body(std::string(member_name(k)), k);
    depends(p, false, {&b});
  }
  body("Mirror", BodyPartType::MirrorLeft);
  body("Mirror", BodyPartType::MirrorRight);  // same name: never both
  body("Sticker", BodyPartType::Other);
  CarPart& block = eng("Block", EnginePartType::EngineBlock, 120);
  (void)block;
  for (EnginePartType k : required_engine_kinds) eng(std::string(member_name(k)), k);
  // A second camshaft competes for a slot with the one from the required kinds, so the walk also
  // runs into taken slots.
  eng("Sport Camshaft", EnginePartType::Camshaft);
  for (int i = 0; i < 4; ++i)
    for (auto k : {SuspensionPartType::Hub, SuspensionPartType::BrakeDisk, SuspensionPartType::Absorber,
                   SuspensionPartType::Wheel, SuspensionPartType::Caliper, SuspensionPartType::Wider})
      susp(std::string(member_name(k)) + " " + wheel_names[i], k, static_cast<Location>(i));
  susp("Beam Axle", SuspensionPartType::BeamAxle, Location::FrontLeft);
  // The garage list shrinks and grows during the walk, so the full set of parts is copied out
  // while all of them are still in it.
  std::vector<CarPart*> owned;
  for (const auto& r : core->InactiveCarParts) owned.push_back(r.get());

  // The seed is fixed and the output of std::mt19937 is laid down by the standard, so the same
  // steps come up in every run and a failing step number can be reproduced.
  std::mt19937 rng(29);
  for (int step = 0; step < 500; ++step) {
    CarPart* p = owned[rng() % owned.size()];
    // Each step tries to switch one part over. A refusal is a valid outcome too, as the checks
    // below must hold whether or not the part moved.
    if (mounted(*p)) unmount(*p);
    else mount(*p);
    // Every part is checked and not just the one that was picked, since taking off one part could
    // drag along others that hang below it.
    for (CarPart* q : owned) {
      const bool on = mounted(*q);
      ASSERT_EQ(on ? 0 : 1, listed(*q)) << q->showedname << " at step " << step;
      if (!on) ASSERT_EQ(q->object().parent(), garage) << q->showedname;
      else ASSERT_TRUE(q->object().active_in_hierarchy()) << q->showedname << " hangs below a part that left";
    }
    // The tables are copied before CheckSameTypePart sets them up afresh from the car. Equal
    // copies show that the updates made by single mounts and unmounts have not drifted from what
    // is really mounted.
    const auto body_flags = core->bodyparttypeindex;
    const auto engine_flags = core->engineparttypeindex;
    const auto susp_flags = core->suspensiontypeindex;
    core->CheckSameTypePart();
    ASSERT_EQ(body_flags, core->bodyparttypeindex) << "step " << step;
    ASSERT_EQ(engine_flags, core->engineparttypeindex) << "step " << step;
    ASSERT_EQ(susp_flags, core->suspensiontypeindex) << "step " << step;
  }
  EXPECT_GT(plays("mount"), 100);  // the walk mounted plenty, not refusals only
  EXPECT_GT(plays("unmount"), 50);
}

}  // namespace
}  // namespace Morvik::test
