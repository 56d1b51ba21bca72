/*
 * Names the object tags that the game looks up, compares or assigns, and records what each tag
 * says about its object. Other tables, such as the seats and the scene references, use the named
 * constants directly, so a spelling is written once. Code that holds only a tag's text passes it
 * to find_tag() and asks the returned row about a role with has(). Roles are bits in one integer
 * because a tag can have several. Nothing ties the two lists together at compile time, so a new
 * tag needs both a constant and a row in kTags, or find_tag() will not know it.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

// Tags the car assembly and the objects around it look up, compare or assign.
namespace tag {
// Interface objects.
inline constexpr std::string_view butt4 = "butt4";
// The text must match the tag on the object exactly, including case, so these odd spellings cannot
// be tidied here alone.
inline constexpr std::string_view butt5 = "butt5";
inline constexpr std::string_view butt6 = "butt6";
inline constexpr std::string_view butt10 = "butt10";
inline constexpr std::string_view ButtPass2 = "ButtPass2";
// An interface object according to its row, whatever the name suggests.
inline constexpr std::string_view Finish = "Finish";
inline constexpr std::string_view MoveStick = "MoveStick";
inline constexpr std::string_view PausePanel1 = "PausePanel1";
inline constexpr std::string_view CanvasCar = "CanvasCar";
inline constexpr std::string_view CanvasPass = "CanvasPass";
inline constexpr std::string_view CarCamera = "CarCamera";
inline constexpr std::string_view TextHelp = "TextHelp";
inline constexpr std::string_view CanvasGame = "CanvasGame";
// Not a variant of `Player`: this one has the interface role, while `Player` is a shared object.
inline constexpr std::string_view Player2 = "Player2";

// Objects other components find.
inline constexpr std::string_view Player = "Player";
// Three references in kSceneRefs hang on this one tag: the object itself, its network view and its
// car relay. It is also assigned at run time, so it has two roles in the table.
inline constexpr std::string_view PVCAR = "PVCAR";
inline constexpr std::string_view MainCamera = "MainCamera";
// Looked up for the field `box1`, and only by the local player's copy.
inline constexpr std::string_view BoxColliderVodila = "BoxColliderVodila";
inline constexpr std::string_view CamRigFind = "CamRigFind";
inline constexpr std::string_view CameraTarget = "CameraTarget";
inline constexpr std::string_view GroupCameraTarget = "GroupCameraTarget";
inline constexpr std::string_view GameController = "GameController";  // the offline delivery point

// Hazards: the safe zones clear monsters by this tag; the page hunt counts pages by the other.
inline constexpr std::string_view Zombie = "Zombie";
// Shares the hazard role with Zombie, so the role alone does not tell a page from a monster;
// compare the tag itself.
inline constexpr std::string_view lostPage = "lostPage";

// Loose parts lying free.
inline constexpr std::string_view Czulindr = "Czulindr";
// A part has different tags lying free and at its fit point, so the tag alone tells which of the
// two an object is. The tags from Czulindr to NewSeatPas1 have the loose-part role and no other.
inline constexpr std::string_view Crunk = "Crunk";
inline constexpr std::string_view Clutch = "Clutch";
inline constexpr std::string_view CylHead = "CylHead";
inline constexpr std::string_view CamVal = "CamVal";
inline constexpr std::string_view Belt = "Belt";
inline constexpr std::string_view OilPan = "OilPan";
inline constexpr std::string_view ValvesCover = "ValvesCover";
inline constexpr std::string_view HeadCover = "HeadCover";
inline constexpr std::string_view IntMan = "IntMan";
inline constexpr std::string_view ExMan = "ExMan";
inline constexpr std::string_view Carbur = "Carbur";
inline constexpr std::string_view AirFilter = "AirFilter";
inline constexpr std::string_view IgnSys = "IgnSys";
// A loose part like the others; the related state tag PickEngine further down has the fit-point
// role instead.
inline constexpr std::string_view Engine = "Engine";
// The loose wheels. The wheel fit points have tags of their own that end in "Car", such as
// LeftWheelCar.
inline constexpr std::string_view LeftWheel = "LeftWheel";
inline constexpr std::string_view RightWheel = "RightWheel";
inline constexpr std::string_view BLWheel = "BLWheel";
inline constexpr std::string_view BRWheel = "BRWheel";
inline constexpr std::string_view DoorFL = "DoorFL";
inline constexpr std::string_view DoorFR = "DoorFR";
inline constexpr std::string_view DoorRL = "DoorRL";
inline constexpr std::string_view DoorRR = "DoorRR";
// Three tags share this stem and differ in role: kapot is the loose part, kapot2 the fitted model
// and kapotfake the fit point. bagajnik, bagajnikOrig and bagajnikFake divide in the same way.
inline constexpr std::string_view kapot = "kapot";
inline constexpr std::string_view bagajnik = "bagajnik";
inline constexpr std::string_view SteeringWheel = "SteeringWheel";
inline constexpr std::string_view LF = "LF";
inline constexpr std::string_view SeatTwo = "SeatTwo";
inline constexpr std::string_view SeatRear = "SeatRear";
inline constexpr std::string_view BumperF = "BumperF";
inline constexpr std::string_view BumperR = "BumperR";
inline constexpr std::string_view LightLeft = "LightLeft";
inline constexpr std::string_view LightRight = "LightRight";
// "Pick" in a name does not settle the role: LLightPick and RLightPick are loose parts, while
// SeatOld1Pick and SeatNew1Pick are fitted models.
inline constexpr std::string_view LLightPick = "LLightPick";
inline constexpr std::string_view RLightPick = "RLightPick";
inline constexpr std::string_view benz1 = "benz1";
inline constexpr std::string_view benz2 = "benz2";
inline constexpr std::string_view NewSeat1 = "NewSeat1";
// One digit away from NewSeatPas2, which is a fit point; mixing them up still compiles, since both
// are plain string views.
inline constexpr std::string_view NewSeatPas1 = "NewSeatPas1";

// Fitted models the ray recognises.
inline constexpr std::string_view SeatOld1Pick = "SeatOld1Pick";
// Both driver seat models, this one and SeatOld1Pick, lead to the same sit handler in kSeats, so
// either model offers the seat.
inline constexpr std::string_view SeatNew1Pick = "SeatNew1Pick";
// Seat2Old and Seat2New play the same part for the front passenger seat.
inline constexpr std::string_view Seat2Old = "Seat2Old";
inline constexpr std::string_view Seat2New = "Seat2New";
// The four textZapas tags are fitted models, as their rows say, not interface text.
inline constexpr std::string_view textZapas1 = "textZapas1";
inline constexpr std::string_view textZapas2 = "textZapas2";
inline constexpr std::string_view textZapas3 = "textZapas3";
inline constexpr std::string_view textZapas4 = "textZapas4";
// A trailing 2 has no fixed meaning here: kapot2 is a fitted model, Clutch2 a fit point and
// LeftDoor2 an exit marker. Look the role up instead of reading it from the name.
inline constexpr std::string_view kapot2 = "kapot2";
inline constexpr std::string_view bagajnikOrig = "bagajnikOrig";

// Fit points on the car.
inline constexpr std::string_view LeftWheelCar = "LeftWheelCar";
inline constexpr std::string_view RightWheelCar = "RightWheelCar";
inline constexpr std::string_view BLeftWheelCar = "BLeftWheelCar";
inline constexpr std::string_view BRightWheelCar = "BRightWheelCar";
inline constexpr std::string_view Mission1 = "Mission1";
inline constexpr std::string_view Mission2 = "Mission2";
// The only fit point on the car whose tag also has another use, so finding this tag does not prove
// that the object is a fit point.
inline constexpr std::string_view Mission3 = "Mission3";
inline constexpr std::string_view Mission4 = "Mission4";
inline constexpr std::string_view kapotfake = "kapotfake";
inline constexpr std::string_view bagajnikFake = "bagajnikFake";
inline constexpr std::string_view StWheel2 = "StWheel2";
inline constexpr std::string_view LFake = "LFake";
inline constexpr std::string_view SeatTwoFake = "SeatTwoFake";
inline constexpr std::string_view SeatRear2 = "SeatRear2";
// Keep this spelling: it does not follow BumperR2, and find_tag("BumperF2") returns nullptr.
inline constexpr std::string_view BumerF2 = "BumerF2";
inline constexpr std::string_view BumperR2 = "BumperR2";
inline constexpr std::string_view LightLeft2 = "LightLeft2";
inline constexpr std::string_view LightRight2 = "LightRight2";
inline constexpr std::string_view LeftLFake = "LeftLFake";
inline constexpr std::string_view RightLFake = "RightLFake";
inline constexpr std::string_view FUSE = "FUSE";
inline constexpr std::string_view NewSeatFake1 = "NewSeatFake1";
inline constexpr std::string_view NewSeatPas2 = "NewSeatPas2";

// Tags the engine stand gives its fit point.
inline constexpr std::string_view czulGame = "czulGame";
// The stand's tags are fit points that are also set at run time, unlike the car's fit points
// above, which do not have the run-time role. This one differs from the loose part Crunk in case
// as well as length, and matching is case-sensitive.
inline constexpr std::string_view crunkk = "crunkk";
inline constexpr std::string_view Clutch2 = "Clutch2";
inline constexpr std::string_view CylHead2 = "CylHead2";
inline constexpr std::string_view CamVal2 = "CamVal2";
inline constexpr std::string_view Belt2 = "Belt2";
inline constexpr std::string_view OilPan2 = "OilPan2";
inline constexpr std::string_view ValvesCover2 = "ValvesCover2";
inline constexpr std::string_view HeadCover2 = "HeadCover2";
inline constexpr std::string_view IntMan2 = "IntMan2";
inline constexpr std::string_view ExMan2 = "ExMan2";
inline constexpr std::string_view Carbur2 = "Carbur2";
inline constexpr std::string_view AirFilter2 = "AirFilter2";
inline constexpr std::string_view IgnSys2 = "IgnSys2";

// Rear seat places.
inline constexpr std::string_view ZadPass1 = "ZadPass1";
// Each rear place is used twice: kSceneRefs finds the object by it, and kSeats offers the seat by
// it. Since code also assigns the tag, a lookup depends on the current state of the game.
inline constexpr std::string_view ZadPass2 = "ZadPass2";

// Seat exit markers.
inline constexpr std::string_view LeftDoor2 = "LeftDoor2";
// The exit markers follow the seats: LeftDoor2 for the driver, RightDoorPass for the front
// passenger, ZadTrigger1 and ZadTrigger2 for the rear seats. These four are the references that
// kSceneRefs also looks up at the first tick.
inline constexpr std::string_view RightDoorPass = "RightDoorPass";
inline constexpr std::string_view ZadTrigger1 = "ZadTrigger1";
inline constexpr std::string_view ZadTrigger2 = "ZadTrigger2";

// State markers code assigns.
inline constexpr std::string_view Untagged = "Untagged";
// Grouped with the state markers because code assigns it, but its row gives it the fit-point role
// as well.
inline constexpr std::string_view PickEngine = "PickEngine";
// Has three roles at once: shared, set at run time and used elsewhere for another object.
// kSceneRefs takes the network view for `playerFakePV` from it.
inline constexpr std::string_view CanLight = "CanLight";
// CanGrab and DropGrab are also used by another subsystem, so the tag alone does not identify the
// object; DropLight and Cameraoff have no such second use.
inline constexpr std::string_view CanGrab = "CanGrab";
inline constexpr std::string_view DropGrab = "DropGrab";
inline constexpr std::string_view DropLight = "DropLight";
inline constexpr std::string_view Cameraoff = "Cameraoff";
}  // namespace tag

// What a tag says about the object carrying it; a tag can have several roles.
enum TagRole : std::uint16_t {
  // Each role is a separate bit, so roles combine with | and none hides another. The highest bit
  // in use is 512, which leaves six free in the 16-bit type.
  kHud = 1 << 0,           // an interface object found by tag
  kSharedObject = 1 << 1,  // one object that components find by tag
  kLoosePart = 1 << 2,     // a loose part that can be taken
  kFittedModel = 1 << 3,   // a fitted model the interaction ray recognises
  kFitPoint = 1 << 4,      // where a carried part fits
  kSeatPlace = 1 << 5,     // a rear seat's place
  kExitMarker = 1 << 6,    // where a player leaving a seat is put
  // Usually added to another role, as in the stand's fit points (16 | 128 = 144), but Untagged,
  // DropLight and Cameraoff have it alone.
  kSetAtRunTime = 1 << 7,  // code assigns the tag while the game runs
  // A warning more than a role of its own: in the table it always stands beside another bit, for
  // Mission3, CanLight, CanGrab and DropGrab.
  kOtherUse = 1 << 8,      // another subsystem uses the same tag for another object
  kHazard = 1 << 9,        // monsters and pages, found or destroyed by tag
};

// One tag with its combined roles. The view refers to a string literal, so rows can be copied
// freely and own nothing.
struct TagInfo {
  std::string_view tag;
  // A plain integer, because | on this unscoped enum yields an int, not a TagRole. Brace
  // initialisation accepts that int as long as it is a constant that fits in 16 bits.
  std::uint16_t roles;

  // Tests one role and ignores the others. PVCAR has 2 | 128 = 130: asking for kSetAtRunTime gives
  // 130 & 128 = 128, so true; asking for kLoosePart gives 130 & 4 = 0, so false.
  constexpr bool has(TagRole r) const { return (roles & r) != 0; }
};

// Has one row for each constant above, in the same order and groups. The array size is deduced, so
// adding a row needs no count to be changed. A repeated tag would compile, but find_tag() would
// see only the first of its rows, so put all the roles in one.
inline constexpr std::array kTags{
    // Interface objects.
    TagInfo{tag::butt4, kHud},
    TagInfo{tag::butt5, kHud},
    TagInfo{tag::butt6, kHud},
    TagInfo{tag::butt10, kHud},
    TagInfo{tag::ButtPass2, kHud},
    TagInfo{tag::Finish, kHud},
    TagInfo{tag::MoveStick, kHud},
    TagInfo{tag::PausePanel1, kHud},
    TagInfo{tag::CanvasCar, kHud},
    TagInfo{tag::CanvasPass, kHud},
    TagInfo{tag::CarCamera, kHud},
    TagInfo{tag::TextHelp, kHud},
    TagInfo{tag::CanvasGame, kHud},
    TagInfo{tag::Player2, kHud},
    // Objects other components find.
    TagInfo{tag::Player, kSharedObject},
    TagInfo{tag::PVCAR, kSharedObject | kSetAtRunTime},
    TagInfo{tag::MainCamera, kSharedObject},
    TagInfo{tag::BoxColliderVodila, kSharedObject},
    TagInfo{tag::CamRigFind, kSharedObject},
    TagInfo{tag::CameraTarget, kSharedObject},
    TagInfo{tag::GroupCameraTarget, kSharedObject},
    TagInfo{tag::GameController, kSharedObject},
    TagInfo{tag::Zombie, kHazard},
    TagInfo{tag::lostPage, kHazard},
    // Loose parts lying free.
    TagInfo{tag::Czulindr, kLoosePart},
    TagInfo{tag::Crunk, kLoosePart},
    TagInfo{tag::Clutch, kLoosePart},
    TagInfo{tag::CylHead, kLoosePart},
    TagInfo{tag::CamVal, kLoosePart},
    TagInfo{tag::Belt, kLoosePart},
    TagInfo{tag::OilPan, kLoosePart},
    TagInfo{tag::ValvesCover, kLoosePart},
    TagInfo{tag::HeadCover, kLoosePart},
    TagInfo{tag::IntMan, kLoosePart},
    TagInfo{tag::ExMan, kLoosePart},
    TagInfo{tag::Carbur, kLoosePart},
    TagInfo{tag::AirFilter, kLoosePart},
    TagInfo{tag::IgnSys, kLoosePart},
    TagInfo{tag::Engine, kLoosePart},
    TagInfo{tag::LeftWheel, kLoosePart},
    TagInfo{tag::RightWheel, kLoosePart},
    TagInfo{tag::BLWheel, kLoosePart},
    TagInfo{tag::BRWheel, kLoosePart},
    TagInfo{tag::DoorFL, kLoosePart},
    TagInfo{tag::DoorFR, kLoosePart},
    TagInfo{tag::DoorRL, kLoosePart},
    TagInfo{tag::DoorRR, kLoosePart},
    TagInfo{tag::kapot, kLoosePart},
    TagInfo{tag::bagajnik, kLoosePart},
    TagInfo{tag::SteeringWheel, kLoosePart},
    TagInfo{tag::LF, kLoosePart},
    TagInfo{tag::SeatTwo, kLoosePart},
    TagInfo{tag::SeatRear, kLoosePart},
    TagInfo{tag::BumperF, kLoosePart},
    TagInfo{tag::BumperR, kLoosePart},
    TagInfo{tag::LightLeft, kLoosePart},
    TagInfo{tag::LightRight, kLoosePart},
    TagInfo{tag::LLightPick, kLoosePart},
    TagInfo{tag::RLightPick, kLoosePart},
    TagInfo{tag::benz1, kLoosePart},
    TagInfo{tag::benz2, kLoosePart},
    TagInfo{tag::NewSeat1, kLoosePart},
    TagInfo{tag::NewSeatPas1, kLoosePart},
    // Fitted models the ray recognises.
    TagInfo{tag::SeatOld1Pick, kFittedModel},
    TagInfo{tag::SeatNew1Pick, kFittedModel},
    TagInfo{tag::Seat2Old, kFittedModel},
    TagInfo{tag::Seat2New, kFittedModel},
    TagInfo{tag::textZapas1, kFittedModel},
    TagInfo{tag::textZapas2, kFittedModel},
    TagInfo{tag::textZapas3, kFittedModel},
    TagInfo{tag::textZapas4, kFittedModel},
    TagInfo{tag::kapot2, kFittedModel},
    TagInfo{tag::bagajnikOrig, kFittedModel},
    // Fit points on the car.
    TagInfo{tag::LeftWheelCar, kFitPoint},
    TagInfo{tag::RightWheelCar, kFitPoint},
    TagInfo{tag::BLeftWheelCar, kFitPoint},
    TagInfo{tag::BRightWheelCar, kFitPoint},
    TagInfo{tag::Mission1, kFitPoint},
    TagInfo{tag::Mission2, kFitPoint},
    TagInfo{tag::Mission3, kFitPoint | kOtherUse},
    TagInfo{tag::Mission4, kFitPoint},
    TagInfo{tag::kapotfake, kFitPoint},
    TagInfo{tag::bagajnikFake, kFitPoint},
    TagInfo{tag::StWheel2, kFitPoint},
    TagInfo{tag::LFake, kFitPoint},
    TagInfo{tag::SeatTwoFake, kFitPoint},
    TagInfo{tag::SeatRear2, kFitPoint},
    TagInfo{tag::BumerF2, kFitPoint},
    TagInfo{tag::BumperR2, kFitPoint},
    TagInfo{tag::LightLeft2, kFitPoint},
    TagInfo{tag::LightRight2, kFitPoint},
    TagInfo{tag::LeftLFake, kFitPoint},
    TagInfo{tag::RightLFake, kFitPoint},
    TagInfo{tag::FUSE, kFitPoint},
    TagInfo{tag::NewSeatFake1, kFitPoint},
    TagInfo{tag::NewSeatPas2, kFitPoint},
    // Tags the engine stand gives its fit point.
    TagInfo{tag::czulGame, kFitPoint | kSetAtRunTime},
    TagInfo{tag::crunkk, kFitPoint | kSetAtRunTime},
    TagInfo{tag::Clutch2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::CylHead2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::CamVal2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::Belt2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::OilPan2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::ValvesCover2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::HeadCover2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::IntMan2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::ExMan2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::Carbur2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::AirFilter2, kFitPoint | kSetAtRunTime},
    TagInfo{tag::IgnSys2, kFitPoint | kSetAtRunTime},
    // Rear seat places.
    TagInfo{tag::ZadPass1, kSeatPlace | kSetAtRunTime},
    TagInfo{tag::ZadPass2, kSeatPlace | kSetAtRunTime},
    // Seat exit markers.
    TagInfo{tag::LeftDoor2, kExitMarker},
    TagInfo{tag::RightDoorPass, kExitMarker},
    TagInfo{tag::ZadTrigger1, kExitMarker},
    TagInfo{tag::ZadTrigger2, kExitMarker},
    // State markers code assigns.
    TagInfo{tag::Untagged, kSetAtRunTime},
    TagInfo{tag::PickEngine, kFitPoint | kSetAtRunTime},
    TagInfo{tag::CanLight, kSharedObject | kSetAtRunTime | kOtherUse},
    TagInfo{tag::CanGrab, kSetAtRunTime | kOtherUse},
    TagInfo{tag::DropGrab, kSetAtRunTime | kOtherUse},
    TagInfo{tag::DropLight, kSetAtRunTime},
    TagInfo{tag::Cameraoff, kSetAtRunTime},
};

// The tag's row, or nullptr for a tag outside the table.
constexpr const TagInfo* find_tag(std::string_view t) {
  // Compares whole strings from the top, so a tag that merely begins like another does not match:
  // "kapot" finds its own row, not the one of "kapot2".
  for (const auto& info : kTags)
    if (info.tag == t) return &info;
  // Also the result for an empty tag, as no row has one. Test the pointer before calling has() on
  // it.
  return nullptr;
}

}  // namespace game
