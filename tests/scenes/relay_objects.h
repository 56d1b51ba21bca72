#pragma once
// The objects the car relay and the engine stand hold in their editor-set fields, and how the
// world must author them: which object (by tag or name, under which root) and its state at
// load. Once a relay component exists, its field must point at exactly this object.
#include <array>
#include <string_view>

#include "shared/vocabulary_types.h"

namespace game::test {

enum class Holder { car, stand };     // which component's field
enum class Root { car, engine_assembly, stand };  // where the object sits
enum class Hit { none, trigger, solid, any };      // the collider it must carry
enum class Start : bool { inactive = false, active = true };

struct RelayObject {
  Holder holder;
  std::string_view field;
  Root root;
  Match match;
  Start start;
  Hit hit;
  bool animator = false;  // an animation controller for "isOpen"
};

using enum Holder;
using enum Hit;
inline constexpr Start off = Start::inactive;
inline constexpr Start on = Start::active;

inline constexpr RelayObject car_obj(std::string_view f, Match m, Start s, Hit h, bool anim = false) {
  return {Holder::car, f, Root::car, m, s, h, anim};
}
inline constexpr RelayObject stand_obj(std::string_view f, Root r, Match m, Start s, Hit h) {
  return {Holder::stand, f, r, m, s, h, false};
}

inline constexpr std::array kRelayObjects{
    // Corners: 1 front right, 2 front left, 3 rear left, 4 rear right.
    car_obj("Wheel1", by_name("FR"), off, any), car_obj("Wheel2", by_name("FL"), off, any),
    car_obj("Wheel3", by_name("RL"), off, any), car_obj("Wheel4", by_name("RR"), off, any),
    car_obj("Wheel1Colliders", by_name("Wheel1Colliders"), off, none),
    car_obj("Wheel2Colliders", by_name("Wheel2Colliders"), off, none),
    car_obj("Wheel3Colliders", by_name("Wheel3Colliders"), off, none),
    car_obj("Wheel4Colliders", by_name("Wheel4Colliders"), off, none),
    car_obj("fakeWheel1", by_tag("RightWheelCar"), off, trigger),
    car_obj("fakeWheel2", by_tag("LeftWheelCar"), off, trigger),
    car_obj("fakeWheel3", by_tag("BLeftWheelCar"), off, trigger),
    car_obj("fakeWheel4", by_tag("BRightWheelCar"), off, trigger),
    car_obj("fakeWheelColliders1", by_name("fakeWheelColliders1"), on, solid),
    car_obj("fakeWheelColliders2", by_name("fakeWheelColliders2"), on, solid),
    car_obj("fakeWheelColliders3", by_name("fakeWheelColliders3"), on, solid),
    car_obj("fakeWheelColliders4", by_name("fakeWheelColliders4"), on, solid),
    car_obj("NewWheel1FR", by_name("WheelNewFR1Fake"), off, any),
    car_obj("NewWheel1FL", by_name("WheelNewFL1Fake"), off, any),
    car_obj("NewWheel1RL", by_name("WheelNewRL1Fake"), off, any),
    car_obj("NewWheel1RR", by_name("WheelNewRR1Fake"), off, any),
    car_obj("NewWheel2FR", by_name("WheelNew2FRFake"), off, any),
    car_obj("NewWheel2FL", by_name("WheelNew2FLFake"), off, any),
    car_obj("NewWheel2RL", by_name("WheelNew2RLFake"), off, any),
    car_obj("NewWheel2RR", by_name("WheelNew2RRFake"), off, any),
    car_obj("NewWheelColliderFR1", by_name("NewWheelColliderFR1"), off, none),
    car_obj("NewWheelColliderFL1", by_name("NewWheelColliderFL1"), off, none),
    car_obj("NewWheelColliderRL1", by_name("NewWheelColliderRL1"), off, none),
    car_obj("NewWheelColliderRR1", by_name("NewWheelColliderRR1"), off, none),
    car_obj("NewWheelColliderFR2", by_name("NewWheelColliderFR2"), off, none),
    car_obj("NewWheelColliderFL2", by_name("NewWheelColliderFL2"), off, none),
    car_obj("NewWheelColliderRL2", by_name("NewWheelColliderRL2"), off, none),
    car_obj("NewWheelColliderRR2", by_name("NewWheelColliderRR2"), off, none),
    // Doors, hood, trunk lid.
    car_obj("fakeDoor1", by_tag("Mission1"), off, trigger), car_obj("fakeDoor2", by_tag("Mission2"), off, trigger),
    car_obj("fakeDoor3", by_tag("Mission3"), off, trigger), car_obj("fakeDoor4", by_tag("Mission4"), off, trigger),
    car_obj("Door1Orig", by_tag("textZapas1"), off, any, true), car_obj("Door2Orig", by_tag("textZapas2"), off, any, true),
    car_obj("Door3Orig", by_tag("textZapas3"), off, any, true), car_obj("Door4Orig", by_tag("textZapas4"), off, any, true),
    car_obj("fakeKapot", by_tag("kapotfake"), off, trigger), car_obj("Kapot", by_tag("kapot2"), off, any, true),
    car_obj("fakeBagajnik", by_tag("bagajnikFake"), off, trigger),
    car_obj("Bagajnik", by_tag("bagajnikOrig"), off, any, true),
    // Engine bay.
    car_obj("fakeEngine", by_name("fakeEngine"), off, none), car_obj("Engine", by_name("EngineCar"), off, any),
    car_obj("Filter", by_name("Filter"), off, none), car_obj("Compressor", by_name("Compressor"), off, none),
    car_obj("tagCollection", by_name("tagCollection"), off, trigger),
    car_obj("EngineCollider", by_name("EngineCollider"), off, solid),
    // Steering wheels.
    car_obj("fakeStWheel", by_tag("StWheel2"), off, trigger), car_obj("StWheel", by_name("06SteeringF"), off, any),
    car_obj("fakeNewRul", by_name("RulNewFake"), off, trigger), car_obj("NewRul", by_name("RulNewF"), off, any),
    // Seats.
    car_obj("fakeSeatDriver", by_tag("LFake"), off, trigger), car_obj("SeatDriver", by_tag("SeatOld1Pick"), off, any),
    car_obj("fakeNewSeat", by_tag("NewSeatFake1"), off, trigger), car_obj("NewSeat", by_tag("SeatNew1Pick"), off, any),
    car_obj("fakeSeatTwo", by_tag("SeatTwoFake"), off, trigger), car_obj("SeatTwo", by_tag("Seat2Old"), off, any),
    car_obj("fakeNewSPas", by_tag("NewSeatPas2"), off, trigger), car_obj("NewSeatPas", by_tag("Seat2New"), off, any),
    car_obj("fakeSeatRear", by_tag("SeatRear2"), off, trigger), car_obj("SeatRear", by_name("SeatRear"), off, none),
    // Bumpers, lamps, spoiler, filler and barrel place.
    car_obj("fakeBamperF", by_tag("BumerF2"), off, trigger), car_obj("BamperF", by_name("BamperF"), off, none),
    car_obj("fakeBamperR", by_tag("BumperR2"), off, trigger), car_obj("BamperR", by_name("BamperR"), off, none),
    car_obj("fakeLeftLight", by_tag("LightLeft2"), off, trigger), car_obj("LeftLight", by_name("LeftLight"), off, none),
    car_obj("fakeRightLight", by_tag("LightRight2"), off, trigger), car_obj("RightLight", by_name("RightLight"), off, none),
    car_obj("fakeZadFaraL", by_tag("LeftLFake"), off, trigger), car_obj("ZadFaraL", by_name("ZadFaraL"), off, none),
    car_obj("fakeZadFaraR", by_tag("RightLFake"), off, trigger), car_obj("ZadFaraR", by_name("ZadFaraR"), off, none),
    car_obj("NewSpoilerFake", by_name("SpoilerSportFake"), off, trigger),
    car_obj("NewSpoiler", by_name("NewSpoiler"), off, none),
    car_obj("fakeBenz", by_tag("FUSE"), off, trigger), car_obj("BarrelFake", by_name("barrelFake"), off, trigger),
    // The engine stand.
    stand_obj("tagCollection", Root::stand, by_name("zas"), off, trigger),
    stand_obj("Czulindr", Root::engine_assembly, by_name("CzulindrFake"), off, trigger),
    stand_obj("Crunk", Root::engine_assembly, by_name("Crunk"), off, none),
    stand_obj("Clutch", Root::engine_assembly, by_name("Clutch"), off, none),
    stand_obj("CylHead", Root::engine_assembly, by_name("CylHead"), off, none),
    stand_obj("CamVal", Root::engine_assembly, by_name("CamVal"), off, none),
    stand_obj("Belt", Root::engine_assembly, by_name("Belt"), off, none),
    stand_obj("OilPan", Root::engine_assembly, by_name("OilPan"), off, none),
    stand_obj("ValvesCover", Root::engine_assembly, by_name("ValvesCover"), off, none),
    stand_obj("HeadCover", Root::engine_assembly, by_name("HeadCover"), off, none),
    stand_obj("IntMan", Root::engine_assembly, by_name("IntMan"), off, none),
    stand_obj("ExMan", Root::engine_assembly, by_name("ExMan"), off, none),
    stand_obj("Carbur", Root::engine_assembly, by_name("Carbur"), off, none),
    stand_obj("AirFilter", Root::engine_assembly, by_name("AirFilter"), off, none),
    stand_obj("IgnSys", Root::engine_assembly, by_name("IgnSys"), off, none),
    stand_obj("Compressor", Root::engine_assembly, by_name("Compressor"), off, none),
    stand_obj("CamSport", Root::engine_assembly, by_name("CamSport"), off, none),
    stand_obj("PistonsSport", Root::engine_assembly, by_name("PistonsSport"), off, none),
};

// The stand's fifteen ghosts: active, outline off, no collider; named like their fields.
inline constexpr std::array<std::string_view, 15> kStandGhosts{
    "FakeCzulindr", "FakeCrunk", "FakeClutch", "FakeCylHead", "FakeCamVal", "FakeBelt", "FakeOilPan",
    "FakeValvesCover", "FakeHeadCover", "FakeIntMan", "FakeExMan", "FakeCarbur", "FakeAirFilter", "FakeIgnSys",
    "FakeCompressor"};

}  // namespace game::test
