#pragma once
// The constructor's fixed tables: tips and their box widths, the sound warnings and the
// engine kinds a complete engine needs. Each is written once; the rules read them.
#include <array>
#include <string_view>

#include "garage/types.h"

namespace Morvik {

enum class Tip { dependant, engine_block, duplicate, missing_dependency, body_slot, engine_slot, suspension_slot, engine_type };

// text = before + name + after; box width = counted characters of the name x per_char + base.
struct TipRow {
  Tip tip;
  std::string_view before, after;
  int font_size;
  int per_char;
  int base;
};

inline constexpr int tip_seconds = 3;
inline constexpr std::array<TipRow, 8> tip_rows{{
    {Tip::dependant, "Unmount ", " first!", 24, 12, 192},
    {Tip::engine_block, "Unmount all engine parts before unmounting engine block!", "", 24, 0, 696},
    {Tip::duplicate, "", " is already mounted on car!", 24, 12, 336},
    {Tip::missing_dependency, "Mount ", " first!", 24, 12, 156},
    {Tip::body_slot, "", " is already mounted on car!", 24, 12, 336},
    {Tip::engine_slot, "", " is already mounted on car!", 24, 12, 348},
    {Tip::suspension_slot, "", " is already mounted on car!", 24, 12, 348},
    {Tip::engine_type, "This part doesn't fit this engine!", "", 14, 0, 250},
}};

enum class Sound { mount, unmount, error };
inline constexpr std::array<std::string_view, 3> sound_warnings{
    "Mount sound of car construction core is not assigned!",
    "Unmount sound of car construction core is not assigned!",
    "Error sound of car construction core is not assigned!",
};

// In the order the engine check tests them; the last one missing is the one reported.
inline constexpr std::array<EnginePartType, 12> required_engine_kinds{
    EnginePartType::Camshaft, EnginePartType::Carburetor, EnginePartType::Crankshaft,
    EnginePartType::CylinderHead, EnginePartType::CylinderHeadCover, EnginePartType::GearBox,
    EnginePartType::IntakeManifold, EnginePartType::OilPan, EnginePartType::Pistons,
    EnginePartType::IgnitionSystem, EnginePartType::TimingBelt, EnginePartType::CamshaftBearingBridge};

}  // namespace Morvik
