/*
 * Stores the settings in the world and picks the transport factory that connect later calls to
 * open its link.
 */
#include "platform/net/network_setup.h"

#include "platform/net/network.h"
#include "platform/net/udp_transport.h"

namespace wy {

void use_network_config(World& world, const NetworkConfig& config, TransportFactory local) {
  world.get<NetworkConfig>() = config;
  Network& net = world.get<Network>();
  net.settings().stream_rate = config.stream_rate;
  net.set_transport_factory(config.transport == TransportKind::enet ? udp_transport_factory(config) : std::move(local));
}

}  // namespace wy
