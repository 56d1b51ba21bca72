#!/usr/bin/env bash
# Runs every built benchmark. --smoke (CI) runs each one once, briefly, so none rots: a crash
# or a benchmark that reports an error fails the run. Without it they run at full length.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${WY_BUILD_DIR:-build}
args=()
[ "${1:-}" = "--smoke" ] && args=(--benchmark_min_time=0.0001)
failed=0
while IFS= read -r bench; do
  if ! out=$("$bench" "${args[@]}" 2>&1); then
    printf '%s\n%s: exited with an error\n' "$out" "$bench" >&2
    failed=1
  elif grep -q "ERROR OCCURRED" <<<"$out"; then
    printf '%s\n%s: a benchmark reported an error\n' "$out" "$bench" >&2
    failed=1
  elif [ ${#args[@]} -eq 0 ]; then
    printf '%s\n' "$out"
  fi
done < <(find "$dir/bench" -type f -name 'bench_*' -perm -u+x | sort)
exit "$failed"
