#!/usr/bin/env bash
# Fails when a public header under the given folder (any header outside a detail/ folder)
# includes a backend library's header or names one of its types or functions: game code reaches
# the backends only through the platform's own types. Comments are not checked.
set -euo pipefail
root=${1:?usage: check_public_headers.sh <folder>}
includes='#\s*include\s*[<"](bt[A-Z]|Bullet|LinearMath/|bullet/|sqlite3|nlohmann/|spdlog/|enet/|SDL|GL/|GLES|KHR/|EGL/|opus|Recast|Detour)'
names='(?<![.\w])(bt[A-Z]\w*|sqlite3\w*|nlohmann|spdlog|enet_\w+|ENet[A-Z]\w*|SDL_\w+|GL(u?int|enum|float|boolean|sizei|bitfield|void|char|ubyte|double)|gl[A-Z]\w+|opus_\w+|Opus[A-Z]\w+|rc[A-Z]\w+|dt[A-Z]\w+)\b'
hits=0
while IFS= read -r -d '' header; do
  found=$(sed 's#//.*##' "$header" | grep -nP "$includes|$names" || true)
  if [ -n "$found" ]; then
    printf '%s\n' "$found" | sed "s#^#${header}:#"
    hits=1
  fi
done < <(find "$root" -name '*.h' -not -path '*/detail/*' -print0)
if [ "$hits" -ne 0 ]; then
  echo "backend names in public headers under ${root}: move them behind a detail/ header" >&2
  exit 1
fi
