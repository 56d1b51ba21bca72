#pragma once

#include "shared/vocabulary_types.h"

namespace game::prompt {

// Action-button label of a take row; also the take-out label of a front-seat row.
inline constexpr Text take{"Взять", "Take"};
// Action-button label written with each fit binding.
inline constexpr Text fit{"Действие", "Action"};
// Action-button label of the seat rows.
inline constexpr Text sit{"Сесть", "Sit down"};
// Drop-button label while a part is carried.
inline constexpr Text drop{"Бросить", "Drop"};

}  // namespace game::prompt
