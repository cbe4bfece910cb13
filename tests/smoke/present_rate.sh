#!/usr/bin/env bash
# An idle client whose GL driver does not wait for the display (Mesa's software rasteriser under
# Xvfb) still presents at about the display's refresh rate (60 Hz where the display reports none),
# not as fast as it can draw; also the login screen, whose frames are kept and shown only where
# they change.
set -u
client="$1"
counter="$2"
if [ -z "${DISPLAY:-}" ]; then echo "no X display: skipped"; exit 77; fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
LD_PRELOAD="$counter" HALCYRA_SWAP_COUNT_FILE="$home/swaps" HALCYRA_SWAP_COUNT_START="$home/idle" \
  XDG_CONFIG_HOME="$home" SDL_AUDIODRIVER=dummy "$client" 2>"$home/stderr" &
pid=$!
trap 'echo "client stderr:"; cat "$home/stderr" 2>/dev/null; rm -rf "$home"' EXIT
shown=""
for _ in $(seq 1 200); do
  id="$(xwininfo -root -tree 2>/dev/null | grep -E '"OSTRAVEL (∿|~) LOGIN REQUIRED"' | awk '{print $1}' | head -n 1)"
  if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then shown=1; break; fi
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "client ended early with $?"; exit 1; fi
  sleep 0.1
done
if [ -z "$shown" ]; then echo "the window was not shown"; kill -KILL "$pid"; exit 1; fi
# Starting up (loading, compiling the rasteriser's shaders, the first frames drawn whole) takes
# seconds of several cores on a busy machine; presents count once the client uses less than one
# core over half a second.
ticks="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
idle=""
for _ in $(seq 1 60); do
  before="$(cpu)"
  sleep 0.5
  after="$(cpu)"
  if [ $((after - before)) -lt $((ticks / 2)) ]; then idle=1; break; fi
done
if [ -z "$idle" ]; then echo "the client never used less than one core"; kill -KILL "$pid"; exit 1; fi
touch "$home/idle"
sleep 3
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "client did not end after the close request"; kill -KILL "$pid"; exit 1; fi
wait "$pid"
if [ ! -s "$home/swaps" ]; then echo "no swap count was written"; exit 1; fi
read -r swaps seconds reported <"$home/swaps"
refresh="$reported"
[ "$refresh" -gt 0 ] || refresh=60
echo "$swaps presents in $seconds s; display reports ${reported} Hz, paced at ${refresh} Hz"
# Loose bounds: the point is that the rate stays near the refresh rate instead of running free.
# The lower bound only says the pacing has not stalled; on a machine busier than it has cores the
# software renderer itself may be slower than the refresh, so there a quarter of it is enough.
busy="$(awk -v cores="$(nproc)" '{ print ($1 > cores) ? 1 : 0 }' /proc/loadavg)"
awk -v n="$swaps" -v s="$seconds" -v r="$refresh" -v busy="$busy" 'BEGIN {
  floor = busy ? r / 4 : r / 2
  if (n < 15 || s <= 0) { print "too few presents to measure"; exit 1 }
  rate = (n - 1) / s
  printf "%.1f presents per second (at least %.0f on this %s machine)\n", rate, floor,
         busy ? "busy" : "quiet"
  exit !(rate >= floor && rate <= r * 1.5)
}'
