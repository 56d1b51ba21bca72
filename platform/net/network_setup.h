#pragma once
// Puts a project's networking settings into a world: its copy of the settings, the stream rate,
// and how connect reaches a relay.
#include "platform/core/world.h"
#include "platform/net/network_config.h"
#include "platform/net/transport.h"

namespace wy {

// For the "enet" transport, connect opens a UDP link to the region's relay; for "inprocess",
// `local` is how it reaches a relay in this process (none: connect ends disconnected).
void use_network_config(World& world, const NetworkConfig& config, TransportFactory local = {});

}  // namespace wy
