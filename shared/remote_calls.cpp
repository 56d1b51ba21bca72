/*
 * Finds a remote call's row by exact name, scanning the table.
 */
#include "shared/remote_calls.h"

namespace game {

const RemoteCall* find_remote_call(std::string_view name) {
  for (const auto& call : kRemoteCalls)
    if (call.name == name) return &call;
  return nullptr;
}

}  // namespace game
