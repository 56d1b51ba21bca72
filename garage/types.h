/*
 * Numbers the kinds of part, place and drive the garage works with and gives each enumerator a
 * printable name. member_name calls wy_enum_names, whose overload is picked by the enum's type,
 * and uses the enumerator's value as the index into that table. Enumerators therefore have to
 * count up from zero without gaps, and a table has to change together with its enum. The kind
 * counts at the end are taken from the closing Number enumerators and size the slot tables.
 */
#pragma once
// The garage kit's enumerations. Member names are shown to the player in tips, so each table
// holds them exactly as the kit spells them, in value order.
#include <array>
#include <span>
#include <string_view>

namespace Morvik {

// The shop casts its selected group number to this type, so the order is also the order of the
// shop's groups.
enum class PartType { BodyPart, EnginePart, SuspensionPart };
// A new kind goes before NumberOfBodyPartTypes, which then grows by one and enlarges the slot
// table with it.
enum class BodyPartType {
  Other, Hood, TrunkDoor, BumperFront, BumperRear, Grill, HeadlightLeft, HeadlightRight, BrakelightLeft,
  BrakelightRight, MirrorLeft, MirrorRight, SteeringWheel, DriverSeat, Muffler, CarBody, RoofRack,
  NumberOfBodyPartTypes
};
enum class SuspensionPartType { Other, BrakeDisk, Wider, Absorber, Wheel, Hub, Arm, BeamAxle, Caliper, NumberOfSuspensionPartTypes };
enum class EnginePartType {
  Other, EngineBlock, CylinderHead, CylinderHeadCover, Camshaft, AirFilter, Pistons, Crankshaft, Carburetor,
  IntakeManifold, TimingBelt, IgnitionSystem, CamshaftBearingBridge, OilPan, GearBox, Compressor, DriveshaftL,
  DriveshaftR, DriveshaftRWD, NumberOfEnginePartTypes
};
enum class Location { FrontLeft, FrontRight, RearLeft, RearRight };
enum class OpenDirection { Positive, Negative };
enum class Drive { FWD, RWD, AWD };
enum class RotationAxis { X, Y, Z };
enum class WheelLocation { FL, FR, RL, RR };

inline constexpr std::array<const char*, 3> part_type_names{"BodyPart", "EnginePart", "SuspensionPart"};
// Seventeen kinds plus the count enumerator make 18 names. One name too few would still compile
// and leave a null pointer at the end, from which member_name must not build a string_view.
inline constexpr std::array<const char*, 18> body_part_type_names{
    "Other", "Hood", "TrunkDoor", "BumperFront", "BumperRear", "Grill", "HeadlightLeft", "HeadlightRight",
    "BrakelightLeft", "BrakelightRight", "MirrorLeft", "MirrorRight", "SteeringWheel", "DriverSeat", "Muffler",
    "CarBody", "RoofRack", "NumberOfBodyPartTypes"};
inline constexpr std::array<const char*, 10> suspension_part_type_names{
    "Other", "BrakeDisk", "Wider", "Absorber", "Wheel", "Hub", "Arm", "BeamAxle", "Caliper",
    "NumberOfSuspensionPartTypes"};
inline constexpr std::array<const char*, 20> engine_part_type_names{
    "Other", "EngineBlock", "CylinderHead", "CylinderHeadCover", "Camshaft", "AirFilter", "Pistons",
    "Crankshaft", "Carburetor", "IntakeManifold", "TimingBelt", "IgnitionSystem", "CamshaftBearingBridge",
    "OilPan", "GearBox", "Compressor", "DriveshaftL", "DriveshaftR", "DriveshaftRWD", "NumberOfEnginePartTypes"};
inline constexpr std::array<const char*, 4> location_names{"FrontLeft", "FrontRight", "RearLeft", "RearRight"};
inline constexpr std::array<const char*, 2> open_direction_names{"Positive", "Negative"};
inline constexpr std::array<const char*, 3> drive_names{"FWD", "RWD", "AWD"};
inline constexpr std::array<const char*, 3> rotation_axis_names{"X", "Y", "Z"};
inline constexpr std::array<const char*, 4> wheel_location_names{"FL", "FR", "RL", "RR"};

// Found by the reflection layer through argument-dependent lookup.
inline std::span<const char* const> wy_enum_names(PartType) { return part_type_names; }
inline std::span<const char* const> wy_enum_names(BodyPartType) { return body_part_type_names; }
inline std::span<const char* const> wy_enum_names(SuspensionPartType) { return suspension_part_type_names; }
inline std::span<const char* const> wy_enum_names(EnginePartType) { return engine_part_type_names; }
inline std::span<const char* const> wy_enum_names(Location) { return location_names; }
inline std::span<const char* const> wy_enum_names(OpenDirection) { return open_direction_names; }
inline std::span<const char* const> wy_enum_names(Drive) { return drive_names; }
inline std::span<const char* const> wy_enum_names(RotationAxis) { return rotation_axis_names; }
inline std::span<const char* const> wy_enum_names(WheelLocation) { return wheel_location_names; }

// Hood has the value 1 and gives Hood; a value past the table gives a question mark, and so does a
// negative one, which turns into a huge size_t.
template <class E> std::string_view member_name(E e) {
  auto names = wy_enum_names(e);
  auto i = static_cast<size_t>(e);
  return i < names.size() ? names[i] : "?";
}

// Slot-table sizes: one flag per kind below the kind count, suspension kinds per wheel.
inline constexpr size_t body_kinds = static_cast<size_t>(BodyPartType::NumberOfBodyPartTypes);
// Nineteen, as Other is 0 and DriveshaftRWD is 18.
inline constexpr size_t engine_kinds = static_cast<size_t>(EnginePartType::NumberOfEnginePartTypes);
inline constexpr size_t suspension_kinds = static_cast<size_t>(SuspensionPartType::NumberOfSuspensionPartTypes);
// Matches the four members of WheelLocation, FL to RR.
inline constexpr size_t wheel_count = 4;

}  // namespace Morvik
