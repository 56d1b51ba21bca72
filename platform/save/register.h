#pragma once

namespace wy {
// SaveMark and AutoSave.
void register_save_types();
}  // namespace wy
