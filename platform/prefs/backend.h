#pragma once
// Where preferences live. The store keeps every value in memory and writes through to one
// of these; tests use the in-memory backend, games the SQLite file.
#include <cstddef>
#include <map>
#include <string>
#include <variant>

namespace wy {

using PrefValue = std::variant<int, float, std::string>;
using PrefMap = std::map<std::string, PrefValue, std::less<>>;

// Same type and same value; floats compare by bits so NaN equals itself.
bool same_pref(const PrefValue& a, const PrefValue& b);

class PrefsBackend {
 public:
  virtual ~PrefsBackend() = default;
  // Everything stored; false (with last_error) when it cannot be read.
  virtual bool load_all(PrefMap& out) = 0;
  virtual bool put(const std::string& key, const PrefValue& value) = 0;
  virtual bool erase(const std::string& key) = 0;
  virtual bool erase_all() = 0;
  virtual const std::string& last_error() const { return error_; }
  size_t writes() const { return writes_; }  // changes that reached the backend

 protected:
  std::string error_;
  size_t writes_ = 0;
};

class MemoryPrefsBackend : public PrefsBackend {
 public:
  bool load_all(PrefMap& out) override { out = values_; return true; }
  bool put(const std::string& key, const PrefValue& value) override {
    ++writes_;
    values_[key] = value;
    return true;
  }
  bool erase(const std::string& key) override { ++writes_; values_.erase(key); return true; }
  bool erase_all() override { ++writes_; values_.clear(); return true; }

 private:
  PrefMap values_;
};

}  // namespace wy
