// settings/network.json: read strictly, addresses resolved once, every fault named with the file.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <filesystem>
#include <fstream>

#include "platform/net/network_config.h"

namespace wy {
namespace {

// The path depends only on the run's seed, so each call in one run writes over the same file. Use
// one at a time and remove it afterwards.
std::filesystem::path write_file(const std::string& text) {
  auto p = std::filesystem::temp_directory_path() / ("wy_network_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
  // The temporary stream closes at the end of this statement, so the text is written out before
  // the path is returned.
  std::ofstream(p) << text;
  return p;
}

TEST(NetworkConfig, AFullFileIsReadAndItsRelaysResolved) {
  auto p = write_file(R"({"app_id": "a", "app_version": "3", "fixed_region": "eu", "chat_app_id": "c",
    "stream_rate": 20, "transport": "enet", "relays": {"eu": "localhost:7000", "us": "127.0.0.2:7001"},
    "connect_timeout_ms": 900, "link_timeout_ms": 800})");
  NetworkConfig c;
  std::string error;
  ASSERT_TRUE(read_network_config(p, c, error)) << error;
  EXPECT_EQ(c.app_id, "a");
  EXPECT_EQ(c.app_version, "3");
  EXPECT_EQ(c.chat_app_id, "c");
  EXPECT_EQ(c.stream_rate, 20);
  EXPECT_EQ(c.transport, TransportKind::enet);
  EXPECT_EQ(c.connect_timeout_ms, 900);
  EXPECT_EQ(c.link_timeout_ms, 800);
  ASSERT_EQ(c.relays.size(), 2u);
  // The address is kept in network byte order, hence htonl, while the port is compared as a plain
  // number. The name localhost and the numeric form of the other relay both end up as an ipv4
  // value.
  EXPECT_EQ(c.relays["eu"].ipv4, htonl(0x7f000001));
  EXPECT_EQ(c.relays["eu"].port, 7000);
  EXPECT_EQ(c.relays["us"].ipv4, htonl(0x7f000002));
  // The text as written in the file is kept beside the resolved address.
  EXPECT_EQ(c.relays["us"].text, "127.0.0.2:7001");
  std::filesystem::remove(p);
}

TEST(NetworkConfig, DefaultsAreInProcessAndTheProjectFileReads) {
  NetworkConfig c;
  EXPECT_EQ(c.transport, TransportKind::inprocess);
  std::string error;
  // Needs WY_SOURCE_DIR in the environment, as the project's own settings file is found through
  // it.
  EXPECT_TRUE(read_network_config(std::filesystem::path(std::getenv("WY_SOURCE_DIR")) / "settings" / "network.json", c, error))
      << error;
}

TEST(NetworkConfig, FaultsAreErrorsNamingTheFileAndChangeNothing) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Each text is paired with a fragment its error must contain. Ports fail at both ends and by
  // form: 0, 70000, which is over 65535, and 7x with its trailing letter all count as no port,
  // while an address with no colon gets a message of its own.
  const Case cases[] = {
      {R"({"app_id": "a", "colour": 1})", "unknown key \"colour\""},
      {R"({"relays": {"mars": "127.0.0.1:1"}})", "unknown region \"mars\""},
      {R"({"fixed_region": "moon"})", "unknown region \"moon\""},
      {R"({"relays": {"eu": "127.0.0.1"}})", "not \"host:port\""},
      {R"({"relays": {"eu": "127.0.0.1:0"}})", "no port"},
      {R"({"relays": {"eu": "127.0.0.1:70000"}})", "no port"},
      {R"({"relays": {"eu": "127.0.0.1:7x"}})", "no port"},
      {R"({"relays": {"eu": "no-such-host.invalid:7"}})", "cannot resolve"},
      {R"({"relays": {"eu": 7}})", "not a string"},
      {R"({"transport": "carrier pigeon"})", "unknown transport"},
      {R"({"transport": "enet", "relays": {"us": "127.0.0.1:7"}})", "needs a relay"},
      {R"({"stream_rate": "fast"})", "wrong type"},
      {R"({"stream_rate": 0})", "stream_rate"},
      {R"({"link_timeout_ms": 1})", "link_timeout_ms"},
      {R"([1, 2])", "not an object"},
      {R"({"app_id": )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto p = write_file(c.text);
    NetworkConfig config;
    // A marker that shows partial writes. The first case has a valid app_id ahead of its unknown
    // key, so a reader that stored values as it met them would leave "a" here.
    config.app_id = "kept";
    std::string error;
    EXPECT_FALSE(read_network_config(p, config, error));
    EXPECT_NE(error.find(p.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(config.app_id, "kept");
    std::filesystem::remove(p);
  }
  NetworkConfig config;
  std::string error;
  // A file that is not there is an error too, not a quiet fall back to the defaults.
  EXPECT_FALSE(read_network_config("/nonexistent/network.json", config, error));
  EXPECT_NE(error.find("/nonexistent/network.json"), std::string::npos);
}

}  // namespace
}  // namespace wy
