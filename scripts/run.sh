#!/usr/bin/env bash
# Installs what is missing, builds, and opens the game in a window on the default world; where
# there is no display, runs it headless instead and says why.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target wrenchyard
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/app/wrenchyard play --scene "${WY_SCENE:-2}" "$@"
fi
echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): running headless instead" >&2
exec ./build/app/wrenchyard run --scene "${WY_SCENE:-2}" --frames "${WY_FRAMES:-600}" "$@"
