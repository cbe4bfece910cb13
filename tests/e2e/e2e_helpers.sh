# Shared steps of the end-to-end plays against the game server stand-in, sourced by each play.
# The sourcing script calls `own_display "$@"` first, then sets `work` (its scratch folder,
# holding server.log and client.stderr), `shots` (the screenshot folder), `client`, `home` (the
# client's home) and `port`, and calls `start_client` to run the client against the stand-in.

# Runs the play again on an X server of its own (1280x800) unless it has one already; without
# the tools or a display it is skipped (exit code 77).
own_display() {
  if [ -z "${HALCYRA_E2E_DISPLAY_READY:-}" ]; then
    local tool
    for tool in xvfb-run xdotool xwd /usr/bin/convert /usr/bin/compare; do
      if ! command -v "$tool" >/dev/null 2>&1; then echo "$tool is not installed: skipped"; exit 77; fi
    done
    HALCYRA_E2E_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x800x24 +extension GLX -noreset" \
      bash "$0" "$@"
  fi
  if [ -z "${DISPLAY:-}" ]; then echo "no X display: skipped"; exit 77; fi
}

server_pid=""
# Ends the client and the stand-in that are still running.
stop_client_and_server() {
  if [ -n "$client_pid" ] && kill -0 "$client_pid" 2>/dev/null; then kill -KILL "$client_pid"; fi
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then kill -TERM "$server_pid"; fi
}

fail() { echo "FAILED: $*"; exit 1; }

client_pid=""
# Polls `$@` every 0.1 s for up to $timeout seconds; fails early when the client has ended.
wait_for() {
  local timeout="$1" what="$2"
  shift 2
  local end=$((SECONDS + timeout))
  while [ "$SECONDS" -lt "$end" ]; do
    if "$@"; then return 0; fi
    if [ -n "$client_pid" ] && ! kill -0 "$client_pid" 2>/dev/null; then
      wait "$client_pid"
      fail "the client ended (exit code $?) while waiting for: $what"
    fi
    sleep 0.1
  done
  fail "timed out after ${timeout}s waiting for: $what"
}

# The window's client area is the screen's 1280x720 middle: its point (x, y) is (x, y + 40) on
# the screen, and every screen's rectangles are fractions of it.
# $3: the mouse button, 1 (the left one) unless given.
click_at() {
  xdotool mousemove --sync "$1" "$(($2 + 40))"
  xdotool click "${3:-1}"
}
# ImageMagick's own programs, not whatever else a PATH puts first under their names.
magick_convert=/usr/bin/convert
magick_compare=/usr/bin/compare
shot() { xwd -root -silent | "$magick_convert" xwd:- "$shots/$1.png"; }
# Colours in a screenshot: a black or blank screen has one or two.
colours() { "$magick_convert" "$shots/$1.png" -format '%k' info:; }
# Pixels that differ between two screenshots, within a region (WxH+X+Y) or the whole screen.
# $4: by more than this percentage of the colour range (0 unless given), so that two pages whose
# backgrounds are shaded a little apart differ only where either draws something.
changed_pixels() {
  local region="${3:-1280x800+0+0}"
  "$magick_convert" "$shots/$1.png" -crop "$region" +repage "$work/a.png"
  "$magick_convert" "$shots/$2.png" -crop "$region" +repage "$work/b.png"
  "$magick_compare" -metric AE -fuzz "${4:-0}%" "$work/a.png" "$work/b.png" null: 2>&1 |
    cut -d' ' -f1
}
server_logged() { grep -q "$1" "$work/server.log" 2>/dev/null; }
server_count() { grep -c "$1" "$work/server.log" 2>/dev/null; }
server_count_at_least() { [ "$(server_count "$1")" -ge "$2" ]; }
# Pixels of a screenshot within a region (WxH+X+Y) near one colour ("rgb(r,g,b)"), antialiased
# edges of text included; $4: how near, in percent of the colour range (25 unless given).
colour_pixels() {
  "$magick_convert" "$shots/$1.png" -crop "$2" +repage -fuzz "${4:-25}%" -fill white -opaque "$3" \
    -fill black +opaque white -format '%[fx:int(mean*w*h)]' info:
}
# The brightness (0-765) of one screen pixel of a screenshot.
brightness() {
  "$magick_convert" "$shots/$1.png" -format "%[fx:int(255*(p{$2,$3}.r+p{$2,$3}.g+p{$2,$3}.b))]" info:
}

window=""
find_window() {
  window="$(xdotool search --onlyvisible --pid "$client_pid" 2>/dev/null | head -n 1)"
  [ -n "$window" ]
}
start_client() {
  env -u XDG_CONFIG_HOME HOME="$home" HALCYRA_SERVER="127.0.0.1:$port" SDL_AUDIODRIVER=dummy \
    "$client" 2>>"$work/client.stderr" &
  client_pid=$!
  wait_for 20 "the client's window" find_window
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# The docked station screens (the trading outpost, the depots) place their controls as fractions
# of the letterbox, which is the whole 1280x720 window.
# $1-$4: x, y, width and height as fractions of the letterbox; the region WxH+X+Y on the screen.
letterbox_region() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
    'BEGIN { printf "%dx%d+%d+%d\n", w * 1280, h * 720, x * 1280, y * 720 + 40 }'
}
# $1-$4 as for letterbox_region: a click on the rectangle's middle.
click_letterbox_middle() {
  local x y
  read -r x y < <(awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" \
    'BEGIN { printf "%d %d\n", (x + w / 2) * 1280, (y + h / 2) * 720 }')
  click_at "$x" "$y"
}
