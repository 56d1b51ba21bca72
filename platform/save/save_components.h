#pragma once
// The two save-file components that scene data places.
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace wy {

// Marks components of its own object for the save file: those named in `types`, or, when it
// is empty, every component there that declares save members.
class SaveMark : public Component {
  WY_COMPONENT(SaveMark)
 public:
  std::vector<std::string> types;
  bool covers(const Component& c) const;
  static void describe(TypeBuilder<SaveMark>& t) { t.field("types", &SaveMark::types); }
};

// The auto-save manager. With `load_on_start`, the scene it is part of loads the save file
// right after it is built, before its first ticks (when the store's load condition allows).
// A non-empty `file_name` becomes the store's one save file name.
class AutoSave : public Component {
  WY_COMPONENT(AutoSave)
 public:
  bool load_on_start = true;
  std::string file_name;
  void auto_save();
  void delete_save();
  void on_create() override;
  static void describe(TypeBuilder<AutoSave>& t) {
    t.field("load_on_start", &AutoSave::load_on_start);
    t.field("file_name", &AutoSave::file_name);
    t.method("auto_save", &AutoSave::auto_save);
    t.method("delete_save", &AutoSave::delete_save);
  }
};

}  // namespace wy
