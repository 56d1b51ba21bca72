#pragma once

namespace wy {
// Registers the networking components (network view, transform sync) by type name.
void register_net_types();
}  // namespace wy
