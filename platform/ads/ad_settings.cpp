/*
 * Carries the application key from a project's settings file to its ad service. use_ad_settings
 * finds the file, read_ad_settings parses it and read_document checks its content; each stops at
 * the first fault and hands the reason up as text. The service gets the key only once every check
 * has passed.
 */
#include "platform/ads/ad_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ads/ad_notice.h"
#include "platform/ads/ad_service.h"
#include "platform/core/world.h"

namespace wy {

namespace {

bool read_document(const nlohmann::json& doc, AdSettings& s, std::string& why) {
  if (!doc.is_object()) return why = "the top level is not an object", false;
  // Runs before the search for the key, so a misspelt "app_kye" is reported as an unknown key, not
  // as a missing "app_key".
  for (auto& [key, value] : doc.items())
    if (key != "app_key") return why = "unknown key \"" + key + "\"", false;
  auto it = doc.find("app_key");
  if (it == doc.end()) return why = "\"app_key\" is missing", false;
  if (!it->is_string()) return why = "\"app_key\" is not a string", false;
  const auto key = it->get<std::string>();
  if (!is_valid_app_key(key)) return why = "\"app_key\" is not 48 lowercase hexadecimal digits", false;
  s.app_key = key;
  return true;
}

}  // namespace

bool read_ad_settings(const std::filesystem::path& file, AdSettings& out, std::string& error) {
  std::ifstream in(file);
  if (!in) return error = file.string() + ": cannot be read", false;
  // With exceptions off, bad text, an empty file included, comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) return error = file.string() + ": not valid JSON", false;
  AdSettings s;
  std::string why;
  if (!read_document(doc, s, why)) return error = file.string() + ": " + why, false;
  out = std::move(s);
  return true;
}

bool use_ad_settings(World& w, const std::filesystem::path& project, std::string& error) {
  const auto file = project / "settings" / "ads.json";
  std::error_code ec;
  // Without the file the service's key stays as it was, and the call succeeds.
  if (!std::filesystem::exists(file, ec)) return true;
  AdSettings s;
  if (!read_ad_settings(file, s, error)) return false;
  w.get<AdService>().set_app_key(s.app_key);
  return true;
}

}  // namespace wy
