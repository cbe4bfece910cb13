#!/usr/bin/env bash
# A pilot who loses the link comes back: the client logs in against the game server stand-in and
# enters the zone, the link is lost, the pilot presses Return on the uplink failure screen (its
# RETRY), and the client connects again, logs in again (with the device passkey the stand-in
# issued, or with the password typed again where it issued none) and enters the zone again,
# where it streams its flight input. The losses, one per run:
#   zone            the server closes the connection in the zone
#   layout          the connection is cut part-way through the zone entry's layout transfer
#   baseline        the same during the baseline transfer (no passkey: the password is typed)
#   killed          the server process is killed and a new one started on the same port
#   login-screen    the server closes the connection in the zone, and the pilot takes the uplink
#                   failure screen's LOGIN SCREEN instead: the client goes back to the login panel
# and, with no loss, open-transfers: a server that holds thousands of transfers open and never
# finishes them does not stop the flight-input stream.
# It runs on its own X server (xvfb-run) at 1280x800; screenshots of every step go to the folder
# given as the third argument.
#
# Usage: reconnect_against_fake_server.sh CLIENT FAKE_SERVER SCREENSHOT_FOLDER CASE
set -u
client="$1"
server="$2"
shots="$3"
case_name="$4"

. "$(dirname "$0")/e2e_helpers.sh"
own_display "$@"

case "$case_name" in
  zone | login-screen) options=(--cut zone --issue-passkeys) ;;
  layout) options=(--cut layout --issue-passkeys) ;;
  baseline) options=(--cut baseline) ;;
  killed) options=(--issue-passkeys) ;;
  open-transfers) options=(--open-transfers 30000) ;;
  *) echo "unknown case: $case_name"; exit 2 ;;
esac

work="$(mktemp -d)"
shots="$shots/$case_name"
mkdir -p "$shots"
rm -f "$shots"/*.png
finish() {
  stop_client_and_server
  local log
  for log in "$work"/server-killed.log "$work"/server.log; do
    [ -f "$log" ] || continue
    echo "--- $(basename "$log") (flight and range lines summarised)"
    grep -v '^flight\|^ranges' "$log"
    echo "flight inputs received: $(grep -c '^flight' "$log"), range lines: $(grep -c '^ranges' "$log")"
  done
  echo "--- client stderr"
  cat "$work/client.stderr" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# The stand-in on `port` (a free one the first time), with one key pair kept for every start.
start_server() {
  local port_option=()
  [ -n "${port:-}" ] && port_option=(--port "$port")
  rm -f "$work/server.out"
  "$server" "${port_option[@]}" --key-file "$work/server.key" --log "$work/server.log" \
    --seconds 170 "${options[@]}" >"$work/server.out" 2>>"$work/server.stderr" &
  server_pid=$!
  wait_for 10 "the fake server's port and key" grep -q '^key=' "$work/server.out"
  port="$(sed -n 's/^port=//p' "$work/server.out")"
}
port=""
start_server
key="$(sed -n 's/^key=//p' "$work/server.out")"
echo "fake game server on 127.0.0.1:$port, case $case_name"

home="$work/home"
mkdir -p "$home/.config/HalcyraArena"
echo "server_public_key=$key" >"$home/.config/HalcyraArena/settings.cfg"
start_client

form_drawn() { shot 01_login && [ "$(colours 01_login)" -gt 16 ]; }
wait_for 20 "the login form drawn" form_drawn
wait_for 15 "the client's connection" server_logged '^connected'
sleep 0.5
pilot="E2E PILOT"
password="correct-horse-42"
xdotool type --delay 40 "$pilot"
xdotool key Tab
xdotool type --delay 40 "$password"
xdotool key Return
wait_for 15 "the login at the server" server_logged "^login name=$pilot mode=0$"

# How many lines matching $2 the server log holds after its last line matching $1.
count_after_last() {
  awk -v mark="$1" -v what="$2" '$0 ~ mark { n = 0; next } $0 ~ what { n++ } END { print n + 0 }' \
    "$work/server.log" 2>/dev/null || echo 0
}
in_zone_again() { [ "$(count_after_last '^sent grant' '^flight')" -ge 10 ]; }

# --- the loss
case "$case_name" in
  zone | login-screen | killed | open-transfers)
    wait_for 15 "the zone entered" server_logged '^zone updates started'
    wait_for 10 "the flight-input stream of the zone" in_zone_again
    sleep 1
    shot 02_in_zone
    ;;
esac
case "$case_name" in
  zone | login-screen)
    wait_for 15 "the link cut in the zone" server_logged '^cut session=1 in the zone'
    ;;
  layout) wait_for 15 "the link cut during the layout" server_logged '^cut session=1 during the layout' ;;
  baseline)
    wait_for 15 "the link cut during the baseline" server_logged '^cut session=1 during the baseline'
    ;;
  killed)
    kill -KILL "$server_pid"
    wait "$server_pid" 2>/dev/null
    mv "$work/server.log" "$work/server-killed.log"
    start_server
    echo "a new fake game server on the same port"
    ;;
  open-transfers)
    wait_for 10 "the transfers opened" server_logged '^opened 30000 transfers'
    # The client keeps flying: the stream goes on at its 30 a second with every transfer open.
    streaming() { [ "$(count_after_last '^opened 30000 transfers' '^flight')" -ge 60 ]; }
    wait_for 10 "flight inputs with 30000 transfers held open" streaming
    shot 03_flying_with_open_transfers
    echo "played: the flight-input stream goes on with 30000 transfers held open"
    exit 0
    ;;
esac

# The client notices the loss (a killed server only once its link times out).
lost() { grep -q '^Network connection ended' "$work/client.stderr"; }
wait_for 40 "the client noticing the lost link" lost
sleep 1
shot 03_uplink_failure
# The screen's amber frame stands where the world was: its left edge at x 307 of the window.
[ "$(brightness 03_uplink_failure 307 400)" -gt 400 ] || fail "no uplink failure screen drawn"

if [ "$case_name" = login-screen ]; then
  # LOGIN SCREEN (the screen's right-hand button, at (833, 477)): with no update to look for, the
  # client goes back to the login panel, which connects again to show the server's state, and no
  # pilot is logged in until one asks.
  sessions_before="$(server_count '^connected session=')"
  logins_before="$(server_count "^login name=$pilot")"
  click_at 833 477
  reconnected() { [ "$(server_count '^connected session=')" -gt "$sessions_before" ]; }
  wait_for 20 "the login panel connecting again" reconnected
  sleep 2
  shot 04_login_screen
  [ "$(changed_pixels 03_uplink_failure 04_login_screen)" -gt 100000 ] ||
    fail "the uplink failure screen stayed"
  [ "$(brightness 04_login_screen 307 400)" -lt 400 ] || fail "the uplink failure screen stayed"
  [ "$(server_count "^login name=$pilot")" -eq "$logins_before" ] ||
    fail "the client logged in again by itself"
  echo "played: lost link, LOGIN SCREEN, back at the login panel"
  exit 0
fi

# --- RETRY on the uplink failure screen
sessions_before="$(server_count '^connected session=')"
logins_before="$(server_count "^login name=$pilot")"
xdotool key Return
if [ "$case_name" = baseline ]; then
  # No passkey was issued: the login panel shows the saved pilot and the password is typed.
  reconnected() { [ "$(server_count '^connected session=')" -gt "$sessions_before" ]; }
  wait_for 20 "the client connecting again" reconnected
  sleep 1
  shot 04_login_again
  xdotool type --delay 40 "$password"
  xdotool key Return
  login_mode=0
else
  login_mode=2
fi
logged_in_again() { [ "$(server_count "^login name=$pilot mode=$login_mode$")" -ge 1 ] &&
  [ "$(server_count "^login name=$pilot")" -gt "$logins_before" ]; }
wait_for 25 "the login again, mode $login_mode" logged_in_again
server_logged '^refused the passkey' && fail "the stand-in refused the client's passkey"
wait_for 15 "the mode request again" server_logged '^mode_request mode=1'
entered_again() { [ "$(count_after_last "^login name=$pilot" '^zone updates started')" -ge 1 ]; }
wait_for 15 "the zone entered again" entered_again
wait_for 10 "the flight-input stream of the zone again" in_zone_again
sleep 1
shot 05_back_in_zone
[ "$(colours 05_back_in_zone)" -gt 16 ] || fail "the zone view is blank"
echo "played: lost link ($case_name), RETRY, logged in again, back in the zone"
