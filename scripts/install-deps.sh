#!/usr/bin/env bash
# Installs the Debian packages the build needs; only what is missing, so it is cheap to re-run.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libsqlite3-dev libbullet-dev libenet-dev librecast-dev libpng-dev
  libsdl2-dev libgl-dev libegl-mesa0 libgl1-mesa-dri libfreetype-dev fonts-dejavu-core libtinyobjloader-dev
  clang-14 libclang-rt-14-dev
  libopus-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
