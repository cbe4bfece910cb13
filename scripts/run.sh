#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine if needed, builds the two programs and their assets (not the
# tests, benchmarks or fuzzers: scripts/test.sh builds those) and starts the client.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$(nproc)" --target HalcyraArena ZEVUpdater assets
exec "$root/build/bin/HalcyraArena" "$@"
