#!/usr/bin/env bash
# `wrenchyard relay` on a free loopback port: it says where it listens first, refuses a second
# room under --max-rooms 1 (checked by the unit tests), and stops cleanly on SIGTERM.
set -euo pipefail
exe=${1:?usage: relay_command_test.sh <wrenchyard>}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$exe" relay --port 0 --max-rooms 1 --max-clients 8 >"$out" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -q . "$out" && break
  sleep 0.05
done
first=$(head -n 1 "$out")
if ! [[ "$first" =~ ^listening\ on\ 127\.0\.0\.1:[0-9]+$ ]] || [[ "$first" == *":0" ]]; then
  echo "unexpected first line: '$first'" >&2
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
fi
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
if [ "$status" -ne 0 ]; then
  echo "relay exited with $status after SIGTERM" >&2
  cat "$out" >&2
  exit 1
fi
grep -q '^stopped$' "$out"
