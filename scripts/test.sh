#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine if needed, builds everything and runs every test headless:
# the format check, the include directions between folders, the whole suite on an optimised
# build, then the unit tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/deps.sh"
"$root/scripts/format.sh" --check
echo "== include directions"
python3 "$root/tools/check_includes.py" "$root"

export SDL_AUDIODRIVER=dummy
export LIBGL_ALWAYS_SOFTWARE=1
# -noreset: a server that resets whenever its last client leaves refuses the next one for a
# moment, which a test that starts its program just then sees as no display at all.
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX -noreset")

echo "== build (RelWithDebInfo)"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j "$jobs"
echo "== tests"
"${xvfb[@]}" ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 300

echo "== build (AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DHALCYRA_SANITIZE=ON -DHALCYRA_BUILD_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
echo "== unit and gpu tests under sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"${xvfb[@]}" ctest --test-dir "$root/build-asan" -L unit --output-on-failure -j "$jobs" --timeout 600
ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1" \
  "${xvfb[@]}" ctest --test-dir "$root/build-asan" -L gpu --output-on-failure -j "$jobs" --timeout 600
