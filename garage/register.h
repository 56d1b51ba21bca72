#pragma once

namespace Morvik {

// Registers the garage kit's component types (idempotent).
void register_garage_types();

}  // namespace Morvik
