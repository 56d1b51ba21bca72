#pragma once

#include <array>
#include <cstdint>

namespace game {

// How a drop receiver releases a part; A is the plain release, the others differ from it.
enum class DropVariant : std::uint8_t { A, B, C, D, E, F, G, H };

// Which collider the release switches back on (its first step).
enum class DropCollider : std::uint8_t { mesh, box, none };

// Where the release makes a collider solid (trigger off), if at all.
enum class DropSolid : std::uint8_t {
  none,
  mesh_after_flag,    // after the carried flag is cleared
  mesh_in_body_step,  // after the body is made non-kinematic, before gravity is switched on
  box_in_body_step,
};

struct DropVariantRow {
  DropVariant variant;
  bool ignored_while_fitted;  // nothing at all happens while the part's fit event is set
  bool activate_first;        // the part's object is made active before anything else
  bool interpolate_first;     // the rigid body's interpolation is switched on before anything else
  DropCollider enable;
  DropSolid solid;
  bool clears_fit_event;      // the release also clears the part's fit event
  // The drop handler only hides the drop button's image; the receiver deactivates its object.
  bool handler_hides_image_only;
};

inline constexpr std::array kDropVariants{
    DropVariantRow{DropVariant::A, false, false, false, DropCollider::mesh, DropSolid::none, false, false},
    DropVariantRow{DropVariant::B, false, false, false, DropCollider::mesh, DropSolid::mesh_after_flag, false, false},
    DropVariantRow{DropVariant::C, false, false, false, DropCollider::mesh, DropSolid::mesh_in_body_step, false, false},
    DropVariantRow{DropVariant::D, true, false, false, DropCollider::none, DropSolid::box_in_body_step, false, true},
    DropVariantRow{DropVariant::E, false, false, false, DropCollider::none, DropSolid::none, false, false},
    DropVariantRow{DropVariant::F, false, false, false, DropCollider::box, DropSolid::none, false, false},
    DropVariantRow{DropVariant::G, false, false, true, DropCollider::mesh, DropSolid::none, false, false},
    DropVariantRow{DropVariant::H, false, true, true, DropCollider::mesh, DropSolid::none, true, false},
};

constexpr const DropVariantRow& drop_variant_row(DropVariant v) { return kDropVariants[static_cast<std::size_t>(v)]; }

}  // namespace game
