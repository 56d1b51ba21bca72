#!/usr/bin/env bash
# Fuzzes the network decoder and relay under ASan and UBSan (clang's libFuzzer).
# Default: a bounded run of 50,000 inputs, as CI does. `--long [SECONDS]` runs for a long time
# (default 600 s) on a corpus kept in build-fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWY_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_wire
if [ "${1:-}" = "--long" ]; then
  mkdir -p build-fuzz/corpus
  exec ./build-fuzz/tests/platform/net/fuzz_wire -max_total_time="${2:-600}" -max_len=4096 build-fuzz/corpus
fi
ctest --test-dir build-fuzz -R fuzz_wire_bounded --output-on-failure
