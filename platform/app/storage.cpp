/*
 * Keeps a world's named files either in a map or in a folder named after the world, as use_memory
 * and use_disk choose; switching carries no files across. Reading, writing, removing and moving
 * aside first pass the name through check, which logs a refusal, while exists refuses silently. A
 * disk write fills a temporary file and renames it over the target.
 */
#include "platform/app/storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdio.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/core/data_file.h"
#include "platform/core/world.h"

namespace wy {

namespace {
// World names come from code and command lines; keep only what is safe in a file name.
std::string folder_name(const std::string& world) {
  std::string out;
  // Each other byte becomes one underscore: "my world/2" gives "my_world_2".
  for (char c : world) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
  // An empty name or "." would make the root itself the world's folder, and ".." its parent.
  if (out.empty() || out == "." || out == "..") out = "world";
  return out;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    // write may take fewer bytes than asked, so the loop drops what went out and continues with
    // the rest.
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    // Counting 0 as failure keeps the loop from spinning when no progress is made.
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}
}  // namespace

Storage::Storage(World& w) : world_(w) {}

std::filesystem::path Storage::default_root() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // The XDG rules ignore a relative value.
  if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "wrenchyard";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "wrenchyard";
  return std::filesystem::temp_directory_path() / "wrenchyard";
}

void Storage::use_disk(std::filesystem::path root) {
  on_disk_ = true;
  // The default is resolved once, here, so a later change to the environment does not move the
  // files.
  root_ = root.empty() ? default_root() : std::move(root);
}

void Storage::use_memory() {
  on_disk_ = false;
  // Memory mode starts empty, even when the storage was in memory already.
  memory_.clear();
}

std::filesystem::path Storage::world_dir() const { return root_ / folder_name(world_.name()); }

bool Storage::valid_name(std::string_view name) {
  // The 200-byte cap leaves room for a suffix: with ".tmp" a name reaches 204 bytes at most,
  // within the 255 that common file systems allow.
  if (name.empty() || name == "." || name == ".." || name.size() > 200) return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

bool Storage::check(std::string_view name) const {
  if (valid_name(name)) return true;
  world_.log().error("storage: refused file name \"{}\"", name);
  return false;
}

std::optional<std::string> Storage::read(std::string_view name, std::string* error) const {
  if (!check(name)) return std::nullopt;
  // A read from memory leaves *error as it was; a disk read overwrites it, also on success.
  if (!on_disk_) {
    auto it = memory_.find(name);
    return it == memory_.end() ? std::nullopt : std::optional<std::string>(it->second);
  }
  std::string why;
  auto text = read_data_file(world_dir() / std::string(name), why);
  if (error) *error = why;
  return text;
}

bool Storage::exists(std::string_view name) const {
  if (!valid_name(name)) return false;
  if (!on_disk_) return memory_.count(name) > 0;
  // With an error code the lookup does not throw; a path that cannot be examined counts as
  // missing.
  std::error_code ec;
  return std::filesystem::exists(world_dir() / std::string(name), ec);
}

bool Storage::write_atomic(std::string_view name, std::string_view text) {
  if (!check(name)) return false;
  if (!on_disk_) {
    memory_[std::string(name)] = std::string(text);
    return true;
  }
  std::error_code ec;
  // The result is not checked here because a missing folder makes the open below fail, which is
  // reported.
  std::filesystem::create_directories(world_dir(), ec);
  const auto target = world_dir() / std::string(name);
  // The temporary file sits beside the target because rename cannot cross file systems.
  const auto temp = world_dir() / (std::string(name) + ".tmp");
  auto fail = [&](const char* what) {
    world_.log().error("storage: cannot write {}: {} ({})", target.string(), what, std::strerror(errno));
    return false;
  };
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return fail("open");
  // The data must reach the device before the rename, or a crash could leave the new name on
  // incomplete contents.
  bool ok = write_all(fd, text) && ::fsync(fd) == 0;
  // close comes first in the expression so that it runs even when writing failed; with ok in
  // front, && would skip it and leak the descriptor.
  ok = (::close(fd) == 0) && ok;
  if (!ok) {
    std::filesystem::remove(temp, ec);
    return fail("write");
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    std::filesystem::remove(temp, ec);
    return fail("rename");
  }
  // The rename itself reaches the disk only with the folder.
  int dir = ::open(world_dir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Failing to open the folder does not fail the write, since the new file is already in place
  // under its name.
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool Storage::remove(std::string_view name) {
  if (!check(name)) return false;
  if (!on_disk_) return memory_.erase(std::string(name)) > 0;
  std::error_code ec;
  // A file that was not there gives false with ec clear, so only real failures are logged.
  bool removed = std::filesystem::remove(world_dir() / std::string(name), ec);
  if (ec) world_.log().error("storage: cannot remove {}: {}", name, ec.message());
  return removed;
}

std::optional<std::string> Storage::move_aside(std::string_view name) {
  if (!check(name)) return std::nullopt;
  // In memory a missing name must be caught here, because the loop uses the result of find
  // unchecked. On disk the rename reports it.
  if (!on_disk_ && !memory_.count(name)) return std::nullopt;
  // No fixed count: every earlier file kept aside stays, and the next free number is taken.
  for (uint64_t n = 1;; ++n) {
    std::string aside = std::string(name) + ".bad-" + std::to_string(n);
    // With "save.bad-1" present, "save" moves to "save.bad-2".
    if (exists(aside)) continue;
    if (!on_disk_) {
      auto it = memory_.find(name);
      memory_[aside] = std::move(it->second);
      memory_.erase(it);
      return aside;
    }
    const auto from = world_dir() / std::string(name), to = world_dir() / aside;
    // Never over a file kept aside meanwhile; where the file system cannot promise that, the
    // check above has to do.
    int rc = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    // The name was taken between the check and the rename, so the next number is tried.
    if (rc != 0 && errno == EEXIST) continue;
    // EINVAL comes from a file system without RENAME_NOREPLACE, ENOSYS from a kernel without the
    // call.
    if (rc != 0 && (errno == EINVAL || errno == ENOSYS)) rc = ::rename(from.c_str(), to.c_str());
    if (rc != 0) {
      world_.log().error("storage: cannot move {} aside: {}", name, std::strerror(errno));
      return std::nullopt;
    }
    return aside;
  }
}

}  // namespace wy
