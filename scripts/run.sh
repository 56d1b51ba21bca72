#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless on the default world.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target wrenchyard
exec ./build/app/wrenchyard run --scene "${WY_SCENE:-2}" --frames "${WY_FRAMES:-600}" "$@"
