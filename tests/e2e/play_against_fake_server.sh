#!/usr/bin/env bash
# The client played end to end against the game server stand-in, as a pilot plays it, twice.
# The first session: the login form, a typed pilot name and password, the login and the space
# crawl's zone entry; the field guide (F12) used with the mouse, the pilot guide opened from it
# and a module key rebound; a machine ship locked (F) and fired at with a click on gun 0 and gun
# 1's key, the shields toggled by click and by key; a few seconds of flight to the NEXUS; the
# logout, after which the client ends with exit code 0.
# The second session (the client started again, the saved pilot logging in with the password):
# an asteroid mined from the target menu, a salvage container opened, a machine ship locked from
# the nearby-target list, approached at 500 Rz and inspected; the NAV SYSTEM panel's throttle,
# heading dial and ALL STOP; the zone chart (M) with a waypoint set on the NEXUS, two bookmarks
# saved and the waypoint approached; a chat line sent and answered; the ACTIVE PILOTS overlay;
# the dock at the NEXUS: the hangar hub's pages, the ship renamed, a cargo item moved into the
# pilot vault, the slot chooser and an install from the vault, the ship details, its WEAPONS page
# and a hardpoint swap, the layer map's transfer asked for and cancelled, the undock; the CONCORD
# FORGE: its FORGE SHOP (missiles bought), its SHIPYARD (a ship built and named) and SHIP
# SYSTEMS (the sensors refitted, the power mode set), the undock; the TRADING OUTPOST: Alloy
# bought at its market and sold without an answer; the RESOURCE DEPOT's board; the casino VEZE'V
# ORODEV: a roulette chip placed, a keno ticket bought and drawn, the casino left; then the link
# lost (the stand-in cuts it on SIGUSR1), the uplink failure screen, its RETRY (Return), the
# password typed again and the pilot back in the zone; the logout and exit code 0.
# It runs on its own X server (xvfb-run) at 1280x800 and types through xdotool. Screenshots of
# every step go to the folder given as the third argument.
#
# Usage: play_against_fake_server.sh CLIENT FAKE_SERVER SCREENSHOT_FOLDER
set -u
client="$1"
server="$2"
shots="$3"

. "$(dirname "$0")/e2e_helpers.sh"
own_display "$@"

work="$(mktemp -d)"
mkdir -p "$shots"
rm -f "$shots"/*.png
finish() {
  stop_client_and_server
  echo "--- fake server log (flight and range lines summarised)"
  grep -v '^flight\|^ranges' "$work/server.log" 2>/dev/null
  echo "range lines: $(grep -c '^ranges' "$work/server.log" 2>/dev/null), the last:"
  grep '^ranges' "$work/server.log" 2>/dev/null | tail -n 1
  echo "flight inputs received: $(grep -c '^flight' "$work/server.log" 2>/dev/null), the first and last:"
  grep '^flight' "$work/server.log" 2>/dev/null | sed -n '1p;$p'
  echo "--- client stderr"
  cat "$work/client.stderr" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT

# --- the fake game server: its port and public key on stdout, what it receives in its log
# It serves every session until the test stops it, and ends by itself after 450 s (the test's
# own time limit) should the test be killed before it could. SIGUSR1 cuts the logged-in
# session's link, for the lost link at the end.
"$server" --log "$work/server.log" --seconds 450 --cut-on-signal >"$work/server.out" 2>"$work/server.stderr" &
server_pid=$!
wait_for 10 "the fake server's port and key" grep -q '^key=' "$work/server.out"
port="$(sed -n 's/^port=//p' "$work/server.out")"
key="$(sed -n 's/^key=//p' "$work/server.out")"
[[ "$key" =~ ^[0-9a-f]{64}$ ]] || fail "the fake server printed no key"
echo "fake game server on 127.0.0.1:$port"

# --- the client, pointed at it, with the server's key in its own settings
home="$work/home"
mkdir -p "$home/.config/HalcyraArena"
echo "server_public_key=$key" >"$home/.config/HalcyraArena/settings.cfg"
start_client

# The form is drawn once the screen shows more than a blank background; the client is connected
# once the server has greeted it.
form_drawn() { shot 01_login_empty && [ "$(colours 01_login_empty)" -gt 16 ]; }
wait_for 20 "the login form drawn" form_drawn
wait_for 15 "the client's connection" server_logged '^connected'
sleep 0.5
shot 01_login_empty

# --- a pilot name and a password typed into the form
pilot="E2E PILOT"
password="correct-horse-42"
xdotool type --delay 40 "$pilot"
xdotool key Tab
xdotool type --delay 40 "$password"
# The typed characters reach the screen within a few frames.
# The form's field rows on the 1280x720 letterbox below the 40-pixel band: the panel spans the
# middle half of the width from a quarter of the height, the rows lie at 0.32 and 0.52 of it.
name_row="550x41+365+347"
password_row="550x41+365+426"
typed_drawn() {
  shot 02_login_typed &&
    [ "$(changed_pixels 01_login_empty 02_login_typed "$name_row")" -gt 100 ] &&
    [ "$(changed_pixels 01_login_empty 02_login_typed "$password_row")" -gt 100 ]
}
wait_for 10 "the typed name and the masked password drawn in their rows" typed_drawn

# --- the login
xdotool key Return
shot 03_logging_in
wait_for 15 "the login at the server" server_logged '^login '
grep -q "^login name=$pilot mode=0$" "$work/server.log" ||
  fail "the server did not receive the typed pilot and password: $(grep '^login' "$work/server.log")"
grep -q -- "$password" "$work/server.log" && fail "the password reached the server log"

# --- the space crawl: the mode request, the layout and baseline acknowledged, the grant
wait_for 15 "the mode request for the space crawl" server_logged '^mode_request mode=1'
wait_for 15 "the layout acknowledged" server_logged '^transfer_ack kind=0 status=0'
wait_for 15 "the baseline acknowledged" server_logged '^transfer_ack kind=1 status=0'
wait_for 15 "the flight-input stream of the active zone" server_logged '^flight '
sleep 1
shot 04_in_zone
[ "$(colours 04_in_zone)" -gt 16 ] || fail "the zone view is blank"

# --- the field guide: F12 unrolls it over the zone (its parchment then reaches the lower left
# of the window, where the zone shows dark space). A click on REFIT & STORE (topic 6, at 0.135,
# 0.608 of the window) shows that topic: its title row changes and the server hears that the
# pilot saw it (the seen flag of topics 2-7). Its text takes several pages: the pager's ">"
# (0.8, 0.29) and the wheel turn them. The close box (0.836, 0.156) closes the guide.
xdotool key F12
guide_open() { shot 05_guide_open && [ "$(brightness 05_guide_open 180 690)" -gt 540 ]; }
wait_for 10 "the field guide unrolled" guide_open
# Its buttons answer once it has unrolled all the way.
sleep 0.3
shot 05_guide_open
wait_for 10 "the guide's opening told to the server" server_logged '^pilot_flags seen=1,'
title_row="512x40+550+245"
text_box="512x191+550+337"
click_at 333 454
topic_shown() {
  shot 06_guide_refit_and_store &&
    [ "$(changed_pixels 05_guide_open 06_guide_refit_and_store "$title_row")" -gt 150 ]
}
wait_for 10 "the REFIT & STORE topic shown after its click" topic_shown
wait_for 10 "the topic's seen flag at the server" server_logged '^pilot_flags seen=1,0,1,0 '
click_at 1043 225
next_page() {
  shot 07_guide_next_page &&
    [ "$(changed_pixels 06_guide_refit_and_store 07_guide_next_page "$text_box")" -gt 500 ]
}
wait_for 10 "the topic's second page after a click on the pager" next_page
xdotool click 5
wheeled_page() {
  shot 08_guide_wheeled_page &&
    [ "$(changed_pixels 07_guide_next_page 08_guide_wheeled_page "$text_box")" -gt 500 ]
}
wait_for 10 "the topic's third page after a turn of the wheel" wheeled_page

# --- the pilot guide, from the field guide's CONTROLS & DISPLAY (0.61, 0.786 of the window, 0.22
# by 0.05): its sheet P is (0.115, 0.12, 0.77, 0.71) of the window. The MODULE BINDINGS tab
# (0.35, 0.14 of P, 0.3 by 0.065) shows the list, whose first row (0.035, 0.24 of P) is the
# shields; a click on it asks for a key, P binds it and the settings file keeps it (the shields
# entry ends the list, default H = 72). Esc with no row selected closes the guide and brings
# the field guide back.
settings="$home/.config/HalcyraArena/settings.cfg"
guide_rows="640x60+147+210"
prompt_line="640x22+180+551"
click_at 921 584
pilot_guide_open() {
  shot 09a_pilot_guide_commands &&
    [ "$(changed_pixels 08_guide_wheeled_page 09a_pilot_guide_commands "$guide_rows")" -gt 2000 ]
}
wait_for 10 "the pilot guide on FLIGHT COMMANDS" pilot_guide_open
wait_for 10 "the controls' seen flag at the server" server_logged '^pilot_flags seen=1,0,1,1 '
click_at 640 175
bindings_shown() {
  shot 09b_pilot_guide_bindings &&
    [ "$(changed_pixels 09a_pilot_guide_commands 09b_pilot_guide_bindings "$guide_rows")" -gt 2000 ]
}
wait_for 10 "the MODULE BINDINGS list after a click on its tab" bindings_shown
click_at 330 235
rebind_prompted() {
  shot 09c_pilot_guide_rebinding &&
    [ "$(changed_pixels 09b_pilot_guide_bindings 09c_pilot_guide_rebinding "$prompt_line")" -gt 100 ]
}
wait_for 10 "the rebinding prompt after a click on the shields row" rebind_prompted
xdotool key p
key_saved() { grep -q '^module_hotkeys=.*,80$' "$settings" 2>/dev/null; }
wait_for 10 "the shields key P saved in the settings" key_saved
key_assigned() {
  shot 09d_pilot_guide_assigned &&
    [ "$(changed_pixels 09c_pilot_guide_rebinding 09d_pilot_guide_assigned "$prompt_line")" -gt 100 ]
}
wait_for 10 "the prompt saying the key was assigned" key_assigned
xdotool key Escape
field_guide_back() {
  shot 09e_field_guide_again &&
    [ "$(changed_pixels 09d_pilot_guide_assigned 09e_field_guide_again "$guide_rows")" -gt 2000 ]
}
wait_for 10 "the field guide back after Esc closed the pilot guide" field_guide_back
click_at 1086 128
guide_closed() { shot 09f_guide_closed && [ "$(brightness 09f_guide_closed 180 690)" -lt 300 ]; }
wait_for 10 "the field guide closed by its close box" guide_closed

# --- the module bar: the stand-in restored a VIPER with pulse cannons in slots 0 and 1, an
# OVERCHARGE REACTOR and REACTIVE ARMOR, and lists the circling machine ships as contacts. The
# bar's six columns put gun 0 at (43, 608), gun 1 at (103, 608) and the shields toggle at
# (103, 669) of the window. F locks the best contact; a click on gun 0 and the key of gun 1
# (F2) each send the engage request (a target-lock order of kind 1 for the slot, naming the
# locked ship); a click on the shields toggle discharges the shields and their key (P since the
# pilot guide rebound it) arms them.
wait_for 10 "the fitted ship sent" server_logged '^sent the fitted ship'
xdotool mousemove --sync 640 300
sleep 0.5
shot 10a_module_bar
xdotool key f
wait_for 10 "the lock on the best contact" server_logged '^target_locks order=0 slot=0 count=1 first=20[123]$'
# The stand-in confirms the lock: its card stands across the top of the view.
lock_strip="1280x60+0+40"
machine_ship_locked() {
  shot 10aa_machine_ship_locked &&
    [ "$(changed_pixels 10a_module_bar 10aa_machine_ship_locked "$lock_strip")" -gt 300 ]
}
wait_for 10 "the lock card of the machine ship" machine_ship_locked
click_at 43 608
wait_for 10 "the engage request of gun 0 after a click on its button" \
  server_logged '^target_locks order=1 slot=0 count=1 first=20[123]$'
weapon_tip_region="504x150+13+453"
weapon_tooltip() {
  shot 10b_weapon_tooltip &&
    [ "$(changed_pixels 10a_module_bar 10b_weapon_tooltip "$weapon_tip_region")" -gt 500 ]
}
wait_for 10 "gun 0's tooltip over the bar while the pointer rests on it" weapon_tooltip
xdotool key F2
wait_for 10 "the engage request of gun 1 after its hotkey" \
  server_logged '^target_locks order=1 slot=1 count=1 first=20[123]$'
click_at 103 669
wait_for 10 "the shields discharged by their toggle" server_logged '^zone_action code=7 value=0$'
sleep 0.3
shot 10c_shields_off
xdotool key p
wait_for 10 "the shields armed again by their key (P, as the pilot guide rebound it)" server_logged '^zone_action code=7 value=1$'
shot 10d_shields_arming

# --- flight: the ship is flown with the mouse. The server placed it with the NEXUS
# 1000 units east, which the view (centred on the ship, 0.24 pixels a unit) shows 240 pixels
# right of the centre; a double click on it starts the approach to its dock, and the steer word
# of the flight inputs then carries thrust. (The keyboard has no thrust or turn keys: W, A, S, D
# and the arrows pan only the spectator camera, and a course clicked on open space keeps the
# cruise throttle, which is 0 until the throttle control of the navigation panel sets it.)
before="$(grep -c '^flight' "$work/server.log")"
idle_controls="$(grep '^flight' "$work/server.log" | tail -n 1 | sed 's/.*controls=\([^ ]*\).*/\1/')"
((("$idle_controls" & 0x4) == 0)) || fail "the ship was under way before the pilot flew it"
xdotool mousemove --sync 880 400
xdotool click --repeat 2 --delay 80 1
# The thrust bit (0x4) of the steer word: the ship is under way.
thrusting() {
  local word
  for word in $(grep '^flight' "$work/server.log" | tail -n +"$((before + 1))" |
    sed 's/.*controls=\([^ ]*\).*/\1/'); do
    if (((word & 0x4) != 0)); then return 0; fi
  done
  return 1
}
wait_for 10 "flight inputs with the approach's thrust" thrusting
sleep 1.5
shot 10_flying
sleep 1.5
shot 11_flown
flown="$(grep '^flight' "$work/server.log" | tail -n +"$((before + 1))")"
echo "steer word before the click: $idle_controls; after it: $(echo "$flown" | wc -l) flight" \
  "inputs, $(echo "$flown" | grep -c 'controls=0x.......[4-7c-f] ') of them with thrust"
[ "$(changed_pixels 10_flying 11_flown)" -gt 200 ] || fail "the view did not change while flying"

# --- the logout: the server completes it and the client ends by itself, with exit code 0.
# $1: how many logout requests the server has received by then.
log_out() {
  xdotool key Escape
  logout_requests() { [ "$(server_count '^logout_request code=1')" -ge "$1" ]; }
  wait_for 15 "logout request $1" logout_requests "$1"
  local end=$((SECONDS + 20))
  while kill -0 "$client_pid" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do sleep 0.1; done
  kill -0 "$client_pid" 2>/dev/null && fail "the client did not end after logout $1 completed"
  wait "$client_pid"
  local rc=$?
  client_pid=""
  echo "client exit code $rc"
  [ "$rc" -eq 0 ] || fail "the client ended with $rc after logout $1"
}
log_out 1

# --- a second session on the same stand-in: the saved pilot logs in again with the password and
# the pilot's flags come back as the first session left them (the guide seen, its topics and its
# controls too).
start_client
wait_for 15 "the second connection" server_logged '^connected session=2'
relogin_drawn() { shot 12_second_login && [ "$(colours 12_second_login)" -gt 16 ]; }
wait_for 20 "the login form drawn again" relogin_drawn
sleep 0.5
xdotool type --delay 40 "$password"
xdotool key Return
second_login() { [ "$(server_count "^login name=$pilot mode=0$")" -ge 2 ]; }
wait_for 15 "the second login at the server" second_login
wait_for 15 "the kept flags sent back" server_logged '^sent pilot_flags seen=1,0,1,1 '
second_entry() { [ "$(server_count '^transfer_ack kind=1 status=0')" -ge 2 ]; }
wait_for 15 "the second zone entry" second_entry
sleep 1
shot 13_second_session_in_zone
[ "$(colours 13_second_session_in_zone)" -gt 16 ] || fail "the second zone view is blank"

# --- mining: this time the stand-in fitted a MINING LASERS in slot 2, so the sensors resolve its
# iridium asteroid 400 units west of the entry point, 96 pixels left of the ship: (544, 400) of
# the window. A right-click on it opens the target menu there; its centre button is MINING, which
# opens the ASTEROID MINING panel at the same place (0.24 by 0.16 of the letterbox), and the
# panel's "Start Mining" button (0.06, 0.64, 0.88, 0.28 of the panel, at (697, 490)) locks the
# asteroid and assigns an idle laser to it.
wait_for 10 "the fitted ship of the second session" server_count_at_least '^sent the fitted ship' 2
menu_on_asteroid="260x260+414+270"
xdotool mousemove --sync 544 400
xdotool click 3
asteroid_menu() {
  shot 14_asteroid_menu &&
    [ "$(changed_pixels 13_second_session_in_zone 14_asteroid_menu "$menu_on_asteroid")" -gt 4000 ]
}
wait_for 10 "the target menu over the asteroid after a right-click on it" asteroid_menu
mining_panel_region="307x115+544+400"
click_at 544 354
mining_panel() {
  shot 15_mining_panel &&
    [ "$(changed_pixels 13_second_session_in_zone 15_mining_panel "$mining_panel_region")" -gt 2000 ]
}
wait_for 10 "the mining panel after the menu's MINING button" mining_panel
click_at 697 450
wait_for 10 "the asteroid locked before the laser works it" \
  server_logged '^target_locks order=0 slot=0 count=1 first=9$'
wait_for 10 "the mining assignment of one laser to the asteroid" \
  server_logged '^mining asteroid=9 assign=1$'
sleep 0.5
shot 16_mining

# --- salvage: the stand-in lists its container last, the fifth row (1130, 388); a right-click
# on it opens the target menu, whose centre button is OPEN within 1000 units. The container
# window opens and asks the stand-in for the first page, which lists two resource rows; Esc
# closes it.
click_at 1130 388 3
sleep 0.3
click_at 1130 377
wait_for 10 "the container's first page asked for" server_logged '^container_request id=31 row=0$'
container_window() {
  shot 17_container_window && [ "$(changed_pixels 16_mining 17_container_window)" -gt 20000 ]
}
wait_for 10 "the salvage container window" container_window
xdotool key Escape
container_closed() {
  shot 17b_container_closed &&
    [ "$(changed_pixels 17_container_window 17b_container_closed)" -gt 20000 ]
}
wait_for 10 "the container window closed by Esc" container_closed

# --- targets: the nearby-target list in the right-hand column lists the stand-in's contacts in
# its order (the three machine ships, the asteroid, the container), one row of 0.086 x 0.34 of the
# HUD unit each, the first at (1130, 304). A right-click on that row opens the target menu on its
# ship, pushed inside the window; its lower sector (TARGET) locks the ship beside the asteroid.
list_region="270x240+995+312"
click_at 1130 304 3
target_menu() {
  shot 18_target_menu && [ "$(changed_pixels 16_mining 18_target_menu "$list_region")" -gt 4000 ]
}
wait_for 10 "the target menu after a right-click on the first row" target_menu
click_at 1130 406
wait_for 10 "the ship locked from the menu's TARGET" \
  server_logged '^target_locks order=0 slot=0 count=2 first=9$'
locked_card() {
  shot 19_target_locked && [ "$(changed_pixels 16_mining 19_target_locked "$lock_strip")" -gt 300 ]
}
wait_for 10 "a second lock card across the top" locked_card
# APPROACH (the left sector) opens the range page; its upper sector (500 Rz) sends the ship on its
# way: the steer word of the flight inputs carries thrust again.
click_at 1130 304 3
sleep 0.3
click_at 1028 304
range_page() {
  shot 20_range_page && [ "$(changed_pixels 19_target_locked 20_range_page "$list_region")" -gt 4000 ]
}
wait_for 10 "the range page after APPROACH" range_page
# The ship circles the NEXUS at 760 units, the pilot waits 1000 units west of it: once a turn the
# ship comes within 500 Rz of the pilot (an approach asked then has arrived as it starts, with no
# thrust) and once it passes behind the station. The upper sector is pressed while the stand-in's
# last word (a fiftieth of a turn old at most) puts the ship 800-1300 units off, where the
# approach has to fly straight toward it.
ship_201_range() { sed -n 's/^ranges 201=\([0-9]*\) .*/\1/p' "$work/server.log" | tail -n 1; }
clear_approach() {
  local r
  r="$(ship_201_range)"
  [ -n "$r" ] && [ "$r" -ge 800 ] && [ "$r" -le 1300 ]
}
wait_for 30 "the locked ship 800-1300 units off" clear_approach
echo "the locked ship is $(ship_201_range) units off when its 500 Rz approach is asked"
before="$(grep -c '^flight' "$work/server.log")"
click_at 1130 202
wait_for 10 "flight inputs with the approach's thrust toward the ship" thrusting
shot 21_approaching
# INSPECT (the centre button) replaces the menu with the SENSOR INSPECT card, which the stand-in's
# estimate fills; the card asks again every second while it is open.
click_at 1130 304 3
sleep 0.3
click_at 1130 298
wait_for 10 "the sensor inspection at the server" server_logged '^inspect object=201 kind=0$'
inspect_card="430x310+846+188"
inspect_shown() {
  shot 22_sensor_inspect &&
    [ "$(changed_pixels 21_approaching 22_sensor_inspect "$inspect_card")" -gt 8000 ]
}
wait_for 10 "the SENSOR INSPECT card" inspect_shown
wait_for 10 "the inspection asked again a second later" \
  server_count_at_least '^inspect object=201 kind=0$' 2
# Its CLOSE button (upper right, at (1208, 213)) closes it, and Esc is the game menu's again.
click_at 1208 173
inspect_closed() {
  shot 23_inspect_closed &&
    [ "$(changed_pixels 22_sensor_inspect 23_inspect_closed "$inspect_card")" -gt 8000 ]
}
wait_for 10 "the card closed by its CLOSE button" inspect_closed

# --- the helm: the NAV SYSTEM panel folds into the strip under the scanner (0.325 of the HUD
# unit down, its middle at (1130, 245)); a click unfolds it to the scanner's left, 0.39 x 0.462
# of the unit from (702, 11). Its throttle slider (880-945, 134-238) is dragged up from near its
# bottom to 65 %; the flight inputs then carry thrust at 41 of 63 steps (0xa400) on a cruise.
nav_panel="300x345+695+45"
click_at 1130 245
nav_open() { shot 24_nav_panel && [ "$(changed_pixels 23_inspect_closed 24_nav_panel "$nav_panel")" -gt 8000 ]; }
wait_for 10 "the NAV SYSTEM panel unfolded from its strip" nav_open
before="$(grep -c '^flight' "$work/server.log")"
# $1: a pattern a flight input sent since `before` must match.
flight_since() { grep '^flight' "$work/server.log" | tail -n +"$((before + 1))" | grep -q "$1"; }
xdotool mousemove --sync 912 260 mousedown 1
xdotool mousemove --sync 912 230
xdotool mousemove --sync 912 210 mouseup 1
wait_for 10 "cruise thrust at the slider's 65 %" flight_since 'controls=0x0000a[4-7]0[4-7] '
shot 25_throttle_set
# The heading dial (centre (792, 188), 109 pixels across): dragged from its east to far below it,
# the cruise heading turns a quarter clockwise and the flight inputs steer for it (pi/2 rad).
before="$(grep -c '^flight' "$work/server.log")"
xdotool mousemove --sync 832 228 mousedown 1
xdotool mousemove --sync 822 268
xdotool mousemove --sync 792 328 mouseup 1
wait_for 10 "the flight inputs steering the dial's heading" flight_since 'heading=1.5[67][0-9]$'
sleep 1.5
shot 26_flying_by_the_dial
[ "$(changed_pixels 25_throttle_set 26_flying_by_the_dial)" -gt 200 ] || fail "the view did not change while cruising"
# ALL STOP (the orange button at the panel's upper right, (928, 58)) brakes: the inputs lose
# their thrust.
before="$(grep -c '^flight' "$work/server.log")"
click_at 928 58
wait_for 10 "the ALL STOP brake word" flight_since 'controls=0x00000[13]0[0-3] '
shot 27_all_stop
# --- the zone chart: M opens it over the whole view. The stand-in's zone is a layer's surface
# system, so its locations take waypoints and bookmarks. The list names the casino, VEZE'V ORODEV,
# first (1070, 345) and the NEXUS second (1070, 378): that row sets the waypoint, which the box
# under the map then names.
xdotool key m
chart_open() { shot 28_zone_chart && [ "$(changed_pixels 27_all_stop 28_zone_chart)" -gt 200000 ]; }
wait_for 10 "the zone chart over the view" chart_open
waypoint_box="430x82+269+638"
click_at 1070 378
waypoint_named() {
  shot 29_waypoint_set && [ "$(changed_pixels 28_zone_chart 29_waypoint_set "$waypoint_box")" -gt 300 ]
}
wait_for 10 "the waypoint box naming NEXUS" waypoint_named
# SAVE (the box's first button, (315, 656)) opens the bookmark dialog; a name typed and Enter
# save it into the first free slot, and the stand-in's answer puts it at the top of the list.
click_at 315 656
xdotool type --delay 40 "HOME"
xdotool key Return
wait_for 10 "the bookmark HOME saved into slot 0" server_logged 'bookmark op=1 slot=0 name=HOME$'
sleep 1
shot 30_bookmark_saved
# NEXUS is now the third row (1070, 411), under HOME and the casino: its waypoint saved again with
# the dialog's own SAVE button (415, 406) goes into the next slot.
click_at 1070 411
click_at 315 656
xdotool type --delay 40 "DOCK"
click_at 415 406
wait_for 10 "the bookmark DOCK saved into slot 1" server_logged 'bookmark op=1 slot=1 name=DOCK$'
sleep 1
shot 31_second_bookmark
# APPROACH (the box's third button, (478, 656)) closes the chart and flies to the waypoint.
before="$(grep -c '^flight' "$work/server.log")"
click_at 478 656
wait_for 10 "flight inputs with the waypoint approach's thrust" thrusting
sleep 1.5
shot 32_approaching_waypoint
[ "$(changed_pixels 31_second_bookmark 32_approaching_waypoint)" -gt 200000 ] || fail "the chart did not close for the approach"
# --- comms: the comms window keeps out of the way of the unfolded NAV SYSTEM panel, so its strip
# folds it first. Enter opens the chat line in flight, a line typed and Enter send it on the
# zone's own channel, and the stand-in relays it back with an answer from another pilot: both
# come into the log above the window's foot (the box of 0.25-0.75 of the panel, right of
# 907, 584 to 690 on the screen), their labels in the window's cyan.
click_at 1130 245
sleep 0.5
xdotool key Return
xdotool type --delay 40 "hello pilots"
sleep 0.5
shot 33_chat_typed
chat_log="360x106+907+584"
cyan="rgb(89,255,255)"
[ "$(colour_pixels 33_chat_typed "$chat_log" "$cyan")" -lt 20 ] || fail "the chat log was not empty"
xdotool key Return
wait_for 10 "the chat line at the stand-in" server_logged '^chat channel=0 to= text=hello pilots location=0$'
chat_shown() { shot 34_chat_answered && [ "$(colour_pixels 34_chat_answered "$chat_log" "$cyan")" -gt 60 ]; }
wait_for 10 "the line and its answer in the chat log" chat_shown

# --- the waypoint approach ends in the NEXUS's docking range, the ship at rest.
# The approach has ended once the last ten flight inputs carry no thrust.
stopped() {
  local word words
  words="$(grep '^flight' "$work/server.log" | tail -n 10 | sed 's/.*controls=\([^ ]*\).*/\1/')"
  [ "$(echo "$words" | wc -l)" -eq 10 ] || return 1
  for word in $words; do (((word & 0x4) == 0)) || return 1; done
}
wait_for 30 "the approach's end at the NEXUS" stopped
# --- ACTIVE PILOTS: the stand-in sent its roster of five pilots on the zone entry. O opens the
# overlay over the resting view, its panel (0.66 of the letterbox wide, from 0.14 of its height
# down) counting them, the own pilot first with the name in amber; O closes it again.
roster_panel="845x202+218+141"
own_name="260x20+235+220"
amber="rgb(255,158,46)"
wait_for 5 "the roster sent" server_logged '^sent the roster of 5 pilots$'
shot 35a_before_roster
xdotool key o
roster_open() {
  shot 35b_active_pilots &&
    [ "$(changed_pixels 35a_before_roster 35b_active_pilots "$roster_panel")" -gt 120000 ] &&
    [ "$(colour_pixels 35b_active_pilots "$own_name" "$amber")" -gt 40 ]
}
wait_for 10 "the ACTIVE PILOTS overlay listing the own pilot" roster_open
xdotool key o
roster_closed() {
  shot 35c_roster_closed &&
    [ "$(changed_pixels 35b_active_pilots 35c_roster_closed "$roster_panel")" -gt 120000 ]
}
wait_for 10 "the overlay closed by O" roster_closed

# --- docking: the DOCK button shows under the station (its cyan frame and label at (640, 490)),
# the ship being in its range; its click asks the server, whose answer (the own pilot's record
# with the docked flag) docks the ship.
dock_button="130x40+576+512"
# A locked ship circling the NEXUS draws a ring round it that can pass under the station: its sky
# blue is near the button's cyan, but only the frame's bright light (it runs along the frame, a
# third of its length bright at least) is within 15 % of it. The strip takes in the whole button
# wherever the approach leaves the ship in the docking range.
# $1: the screenshot, $2: the region, $3: the fewest pixels of the frame's cyan.
dock_button_strip="130x48+576+512"
dock_button_cyan() { [ "$(colour_pixels "$1" "$2" "$cyan" 15)" -gt "$3" ]; }
dock_button_shown() {
  shot 36a_dock_button && dock_button_cyan 36a_dock_button "$dock_button_strip" 70
}
wait_for 10 "the DOCK button under the NEXUS" dock_button_shown
click_at 640 490
wait_for 10 "the dock request" server_logged '^zone_action code=0 value=0$'
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot docked at the NEXUS$'
docked_view() {
  shot 36b_docked && [ "$(colour_pixels 36b_docked "$dock_button" "$cyan")" -lt 20 ] &&
    [ "$(changed_pixels 36a_dock_button 36b_docked)" -gt 200000 ]
}
wait_for 10 "the docked view" docked_view

# --- the hangar hub: the ship's name as the title, the pilot status chip after its pencil green
# once the server's state says the docked pilot is safe, the BURST balance in gold at the right
# and the station tabs under them (their row at 90-114 on the screen).
title="55x28+38+53"
chip="216x28+145+53"
green="rgb(77,255,158)"
burst="292x28+868+53"
gold="rgb(255,189,46)"
tabs="1233x24+23+90"
content="1233x552+23+152"
hub_shown() {
  shot 36c_hangar_hub && [ "$(colour_pixels 36c_hangar_hub "$chip" "$green")" -gt 60 ] &&
    [ "$(colour_pixels 36c_hangar_hub "$burst" "$gold")" -gt 12 ]
}
wait_for 10 "the hub with the chip green for the docked pilot" hub_shown
[ "$(colours 36c_hangar_hub)" -gt 16 ] || fail "the hub is blank"
# $1 the screenshot, $2 the one before, $3 the region, $4 the fewest pixels that must differ.
shown_apart() { shot "$1" && [ "$(changed_pixels "$2" "$1" "$3")" -gt "$4" ]; }
# The pages: Y opens the ship's cargo (a page without a tab), then the tabs PILOT VAULT (537, 62)
# and HANGAR (743, 62), and CURRENT SHIP (332, 62) leads back to the ship page.
xdotool key y
wait_for 10 "the cargo page" shown_apart 36d_cargo_page 36c_hangar_hub "$content" 20000
click_at 537 62
wait_for 10 "the vault page" shown_apart 36e_vault_page 36d_cargo_page "$content" 5000
click_at 743 62
wait_for 10 "the hangar page" shown_apart 36f_hangar_page 36e_vault_page "$content" 20000
click_at 332 62
wait_for 10 "the ship page again" shown_apart 36g_ship_page 36f_hangar_page "$content" 20000
[ "$(changed_pixels 36c_hangar_hub 36g_ship_page "$content")" -lt 2000 ] ||
  fail "the ship page is not the one the hub opened on"

# --- rename: the pencil after the title opens the naming dialog over the hub with the ship's
# name; erased, a new one typed and Enter send it to the server, whose storage brings it back as
# the title.
click_at 110 27
dialog="480x240+400+270"
wait_for 10 "the naming dialog" shown_apart 36h_naming_dialog 36g_ship_page "$dialog" 20000
xdotool key --delay 30 End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 40 "SCOUT ONE"
sleep 0.5
name_field="468x48+406+366"
wait_for 10 "the new name in the field" shown_apart 36i_name_typed 36h_naming_dialog "$name_field" 300
xdotool key Return
wait_for 10 "the rename at the server" \
  server_logged '^starbase_transaction code=12 index=0 amount=0 name=SCOUT ONE$'
# The dialog dims the hub while it is open: the title counts once the dialog has gone.
renamed() {
  shown_apart 36j_renamed 36g_ship_page "$title" 300 &&
    [ "$(changed_pixels 36g_ship_page 36j_renamed "$dialog")" -lt 2000 ]
}
wait_for 10 "the dialog closed and the new name as the title" renamed

# --- a cargo item into the vault: the stand-in gave the ship a pulse cannon in its cargo, listed
# after the four resources it carries for the refit at the forge: the fifth card, first of the
# second row (centre (136, 304), 0.1628 of the page's height below the first card at (136, 214)).
# A right press on it opens its action menu at the pointer, a row of 33 pixels each; the second
# row, MOVE TO PILOT VAULT, runs after its blink. The server moves the item: the card leaves the
# cargo page and the vault page lists it.
xdotool key y
wait_for 10 "the cargo page again" shown_apart 36k_cargo_page 36j_renamed "$content" 20000
first_card="204x82+34+213"
cannon_card="204x82+34+303"
click_at 136 304 3
menu="210x100+136+344"
wait_for 10 "the item's action menu" shown_apart 36l_item_menu 36k_cargo_page "$menu" 3000
click_at 236 354
wait_for 10 "the move at the server" server_logged '^starbase_transaction code=1 index=0 amount=0 name=$'
# The menu, which lay over the card, closes as its row runs: the part of it beside the card
# must be back as it was before the menu opened.
beside_card="100x60+240+344"
card_gone() {
  shown_apart 36m_item_moved 36k_cargo_page "$cannon_card" 2000 &&
    [ "$(changed_pixels 36k_cargo_page 36m_item_moved "$beside_card")" -lt 100 ]
}
wait_for 10 "the menu closed and the card gone from the cargo" card_gone
click_at 537 62
# The vault held the stand-in's SHIELD SHUNT before: the pulse cannon follows it, in the second
# card (0.2465 of 0.7 of the page's width further right).
second_card="204x82+247+213"
wait_for 10 "the item on the vault page after the vault's module" \
  shown_apart 36n_vault_holds_item 36e_vault_page "$second_card" 2000

# --- the slot chooser and an install from the vault: a right press on the SHIELD SHUNT (the
# first card) opens its action menu; with the menu open a second right press on the card asks
# where the module would go: the chooser opens over the hub on "CHOOSE EQUIPMENT SLOT" (its one
# row at (640, 356): the chooser is 0.53 of the letterbox wide from 0.235, its rows from 0.073 of
# the letterbox's height below its top, 0.071 apart). HALCYRA_E2E_SKIP_SLOT_CHOOSER=1 leaves these
# steps out, for a client without the chooser.
item_menu="208x100+136+254"
click_at 136 214 3
wait_for 10 "the module's action menu" shown_apart 36o_module_menu 36n_vault_holds_item "$item_menu" 3000
if [ "${HALCYRA_E2E_SKIP_SLOT_CHOOSER:-0}" != 1 ]; then
  chooser_prompt="$(letterbox_region 0.235 0.3895 0.53 0.221)"
  click_at 136 214 3
  wait_for 10 "the slot chooser's CHOOSE EQUIPMENT SLOT" \
    shown_apart 36p_choose_slot 36o_module_menu "$chooser_prompt" 20000
  # The SHIELD SHUNT takes a system bay: the VIPER's five (slots 3-7) are listed, so the chooser
  # grows to 0.505 of the letterbox's height, from 0.2475; SYSTEM BAY 1 (its OVERCHARGE REACTOR)
  # is the first row, (640, 254).
  chooser_list="$(letterbox_region 0.235 0.2475 0.53 0.505)"
  click_at 640 356
  wait_for 10 "the slot list" shown_apart 36q_slot_list 36p_choose_slot "$chooser_list" 20000
  click_at 640 254
  # The comparison card pins to SYSTEM BAY 1 in place of the list.
  wait_for 10 "the comparison card pinned to SYSTEM BAY 1" \
    shown_apart 36r_card_pinned 36q_slot_list "$chooser_list" 20000
  [ "$(colours 36r_card_pinned)" -gt 16 ] || fail "the comparison card is blank"
  # Esc closes it: the chooser's part of the screen is the vault page's again.
  xdotool key Escape
  card_closed() {
    shot 36s_card_closed &&
      [ "$(changed_pixels 36r_card_pinned 36s_card_closed "$chooser_list")" -gt 20000 ]
  }
  wait_for 10 "the card closed by Esc" card_closed
  server_logged '^starbase_transaction code=3 ' && fail "the chooser sent an install"
fi
# INSTALL TO CURRENT SHIP, the menu's first row (236, 230), fits the module: its menu is opened
# again unless it is still open. The stand-in fits the SHIELD SHUNT into the VIPER's first free
# system bay, answers with the storage and the ship, and the vault's first card is the pulse
# cannon's now.
shot 36t_before_install
if [ "$(changed_pixels 36n_vault_holds_item 36t_before_install "$item_menu")" -lt 3000 ]; then
  click_at 136 214 3
  wait_for 10 "the module's action menu again" \
    shown_apart 36t_before_install 36n_vault_holds_item "$item_menu" 3000
fi
click_at 236 230
wait_for 10 "the install from the vault at the server" \
  server_logged '^starbase_transaction code=3 index=0 amount=0 name=$'
module_installed() {
  shown_apart 36u_module_installed 36n_vault_holds_item "$first_card" 2000 &&
    [ "$(changed_pixels 36n_vault_holds_item 36u_module_installed "$second_card")" -gt 2000 ]
}
wait_for 10 "the cannon first in the vault and its second card empty" module_installed

# --- the ship pages. The ship page's content area in the 1280x720 window (its letterbox): the
# panel frame lies 8 pixels a 900th of the height in (0.8 of 8 at least), the content 22/900 of
# the frame's height in from its sides, from 0.15 of its height down to 62/900 of it above its
# foot. Its controls are fractions of that area.
read -r page_x page_y page_w page_h < <(awk -v w=1280 -v h=720 'BEGIN {
  m = (h / 900 > 0.8 ? h / 900 : 0.8) * 8; fw = w - 2 * m; fh = h - 2 * m; s = fh / 900
  y = m + 0.15 * fh
  printf "%f %f %f %f\n", m + 22 * s, y, fw - 44 * s, m + fh - 62 * s - y }')
# $1-$4: x, y, width and height as fractions of the area; the region WxH+X+Y on the screen.
page_region() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v px="$page_x" -v py="$page_y" -v pw="$page_w" \
    -v ph="$page_h" 'BEGIN { printf "%dx%d+%d+%d\n", w * pw, h * ph, px + x * pw, py + y * ph + 40 }'
}
# $1-$4 as for page_region: the rectangle's middle, a point of the window.
page_middle() {
  awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" -v px="$page_x" -v py="$page_y" -v pw="$page_w" \
    -v ph="$page_h" 'BEGIN { printf "%d %d\n", px + (x + w / 2) * pw, py + (y + h / 2) * ph }'
}
# $1-$4 as for page_region: a click on the rectangle's middle.
click_page_middle() {
  local x y
  read -r x y < <(page_middle "$@")
  click_at "$x" "$y"
}
# The eight category cards (HULL, ENERGY, PROPULSION, SYSTEM MODULES, SENSORS, WEAPONS, SHIELDS,
# CARGO), and on the WEAPONS page the first two hardpoint cards.
category_cards=(
  "0.025 0.055 0.235 0.19" "0.025 0.32 0.25 0.235" "0.025 0.665 0.255 0.18"
  "0.385 0.045 0.26 0.09" "0.71 0.065 0.265 0.15" "0.755 0.325 0.22 0.2"
  "0.745 0.635 0.23 0.21" "0.405 0.765 0.19 0.085")
energy_card=1
weapons_card=5
hardpoint_1="0.35 0.14 0.205 0.108"
hardpoint_2="0.566 0.14 0.205 0.108"
# The pages' backgrounds are shaded a little apart: pixels count as changed by more than this.
page_fuzz=12
# $1, $2: screenshots; $3: the fewest pixels of each card's rectangle that must differ.
every_card_apart() {
  local card
  for card in "${category_cards[@]}"; do
    # shellcheck disable=SC2086
    [ "$(changed_pixels "$1" "$2" "$(page_region $card)" "$page_fuzz")" -gt "$3" ] || return 1
  done
}
# $1 the screenshot, $2 the one before, $3 the region, $4 the fewest pixels that must differ
# beyond the shading.
drawn_apart() { shot "$1" && [ "$(changed_pixels "$2" "$1" "$3" "$page_fuzz")" -gt "$4" ]; }
# CURRENT SHIP shows the ship details: the dial, the hull, the eight cards around it and the strip
# of the hull's figures. Each card's rectangle held the vault page's items or its background.
click_at 332 62
details_shown() { shot 37a_ship_details && every_card_apart 36n_vault_holds_item 37a_ship_details 600; }
wait_for 10 "the eight category cards on the ship details page" details_shown
# The pointer resting on ENERGY shows its calculations beside the card column.
# shellcheck disable=SC2086
read -r x y < <(page_middle ${category_cards[$energy_card]})
xdotool mousemove --sync "$x" "$((y + 40))"
energy_popup="$(page_region 0.54 0.16 0.25 0.095)"
wait_for 10 "the ENERGY calculations while the pointer rests on its card" \
  drawn_apart 37b_energy_calculations 37a_ship_details "$energy_popup" 1500
# WEAPONS opens its category page: its hardpoint cards take the middle of the page.
# shellcheck disable=SC2086
click_page_middle ${category_cards[$weapons_card]}
# shellcheck disable=SC2086
wait_for 10 "the WEAPONS page" drawn_apart 37c_weapons_page 37a_ship_details \
  "$(page_region $hardpoint_1)" 3000
# HARDPOINT 1 dragged onto HARDPOINT 2: the server hears the swap with the loadout the drag began
# on, the one it holds, and the hub says the hardpoints are being rearranged.
# shellcheck disable=SC2086
read -r x y < <(page_middle $hardpoint_1)
# shellcheck disable=SC2086
read -r x2 y2 < <(page_middle $hardpoint_2)
xdotool mousemove --sync "$x" "$((y + 40))" mousedown 1
xdotool mousemove --sync "$(((x + x2) / 2))" "$((y + 40))"
xdotool mousemove --sync "$x2" "$((y2 + 40))" mouseup 1
wait_for 10 "the hardpoint swap at the server" \
  server_logged '^hardpoint_swap from=0 to=1 fingerprint=[0-9a-f]\{16\} '
server_logged '^hardpoint_swap .* loadout=current$' ||
  fail "the swap named another loadout than the server's: $(grep '^hardpoint_swap' "$work/server.log")"
# The hub's notice line: 0.025, 0.946 of the window, 0.305 by 0.038 of it.
notice_line="390x27+32+721"
wait_for 10 "the REARRANGING HARDPOINTS notice" \
  drawn_apart 37d_hardpoints_swapped 37c_weapons_page "$notice_line" 200
# Esc leaves the category page for the overview, its cards back as they were.
xdotool key Escape
overview_back() {
  shot 37e_ship_overview_again && every_card_apart 37c_weapons_page 37e_ship_overview_again 600 &&
    [ "$(changed_pixels 37a_ship_details 37e_ship_overview_again "$content" "$page_fuzz")" -lt 2000 ]
}
wait_for 10 "the overview again after Esc" overview_back

# --- the layer map: G opens the Astronav map on the current layer, ANCHOR. VIGIL's signal plane
# lies two lattice rows above it (679, 261); its click selects it, and the inspection column
# names it as a direct lock. The action button at the column's foot (1093, 630) asks for the
# transfer: a route calibration request for layer 1.
xdotool key g
map_open() { shot 38a_astronav && [ "$(changed_pixels 36b_docked 38a_astronav)" -gt 200000 ]; }
wait_for 10 "the Astronav layer map" map_open
inspection="307x573+940+131"
click_at 679 261
vigil_selected() {
  shot 38b_vigil_selected &&
    [ "$(changed_pixels 38a_astronav 38b_vigil_selected "$inspection")" -gt 3000 ]
}
wait_for 10 "VIGIL selected on the map" vigil_selected
click_at 1093 630
wait_for 10 "the route calibration request for VIGIL" \
  server_logged '^route_calibration target=1 action=0$'
sleep 0.5
shot 38c_transfer_requested
[ "$(changed_pixels 38b_vigil_selected 38c_transfer_requested)" -gt 200000 ] ||
  fail "the map did not close for the calibration"
# The SYSTEM TRANSFER status stands above the station while the calibration runs; Esc cancels
# it, which the server hears, and the status goes. The docked hub is back under it.
transfer_status="514x122+383+115"
xdotool key Escape
wait_for 10 "the calibration cancelled" server_logged '^route_calibration target=1 action=1$'
status_gone() {
  shot 38d_calibration_cancelled &&
    [ "$(changed_pixels 38c_transfer_requested 38d_calibration_cancelled "$transfer_status")" -gt 8000 ]
}
wait_for 10 "the transfer status gone" status_gone
# UNDOCK, the command bar's first button (954, 695), lets the ship go: the flight HUD is back.
click_at 954 695
wait_for 10 "the undock request" server_logged '^zone_action code=1 value=0$'
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot undocked at the NEXUS$'
undocked_view() {
  shot 39_undocked && [ "$(changed_pixels 38d_calibration_cancelled 39_undocked)" -gt 100000 ]
}
wait_for 10 "the flight HUD after undocking" undocked_view

# --- the faction forge: the CONCORD FORGE stands 500 units east of the NEXUS, where the ship
# rests after the undock, so the view shows it 120 pixels right of the ship. A double click on it
# starts the approach to its dock, which ends in its docking range with the ship at rest; the
# DOCK button then stands under the forge where it stood under the NEXUS.
before="$(grep -c '^flight' "$work/server.log")"
xdotool mousemove --sync 760 400
xdotool click --repeat 2 --delay 80 1
wait_for 10 "flight inputs with the approach's thrust toward the forge" thrusting
shot 40a_flying_to_forge
wait_for 30 "the approach's end at the forge" stopped
forge_dock_button() {
  shot 40b_forge_dock_button && dock_button_cyan 40b_forge_dock_button "$dock_button_strip" 70
}
wait_for 10 "the DOCK button under the forge" forge_dock_button
[ "$(changed_pixels 39_undocked 40b_forge_dock_button)" -gt 20000 ] ||
  fail "the view did not follow the ship to the forge"
# The stand-in docks the session's second dock at the forge: the own pilot's record puts the ship
# there, docked, and the hub opens.
click_at 640 490
wait_for 10 "the dock request at the forge" server_count_at_least '^zone_action code=0 value=0$' 2
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot docked at the CONCORD FORGE$'
forge_hub_shown() {
  shot 40c_forge_hub && [ "$(colour_pixels 40c_forge_hub "$dock_button" "$cyan")" -lt 20 ] &&
    [ "$(colour_pixels 40c_forge_hub "$chip" "$green")" -gt 60 ]
}
wait_for 10 "the hub at the forge with the chip green for the docked pilot" forge_hub_shown
# The forge's tab strip offers three tabs, not the NEXUS's six: CURRENT SHIP (228, 62), FORGE
# SHOP (639, 62) and SHIPYARD (1050, 62), each a third of the strip.
[ "$(changed_pixels 36g_ship_page 40c_forge_hub "$tabs")" -gt 1500 ] ||
  fail "the forge's tab strip is the NEXUS's"
# FORGE SHOP: the page titles the hub with the forge's name (the ship's name titles the ship
# pages), and SHIPYARD keeps that title; neither is the NEXUS's. The title runs up to the chip.
forge_title="100x28+38+53"
click_at 639 62
wait_for 10 "the FORGE SHOP page titled CONCORD FORGE" \
  shown_apart 41a_forge_shop 40c_forge_hub "$forge_title" 300
[ "$(changed_pixels 36f_hangar_page 41a_forge_shop "$forge_title")" -gt 300 ] ||
  fail "the forge's page carries the NEXUS's title"
# The shop's grid takes 0.7 of the page's width, four entries to a row from 0.11 of its height
# down; in this zone its list opens with the FREQUENCY TUNING, then the railgun slugs and the
# missiles (stock slot 1, the third entry). A click selects them: the side panel beside the grid
# shows their detail and price, and PURCHASE STACK at its foot buys them. The stand-in delivers
# the stack into the ship's cargo and takes the price from the balance.
missiles_entry="0.3535 0.11 0.16555 0.1488"
forge_detail="0.72 0 0.28 0.67"
purchase_button="0.7326 0.885 0.2548 0.08"
# shellcheck disable=SC2086
click_page_middle $missiles_entry
missiles_selected() {
  # shellcheck disable=SC2086
  drawn_apart 41b_missiles_selected 41a_forge_shop "$(page_region $missiles_entry)" 5000 &&
    # shellcheck disable=SC2086
    [ "$(changed_pixels 41a_forge_shop 41b_missiles_selected "$(page_region $forge_detail)" \
      "$page_fuzz")" -gt 1000 ]
}
wait_for 10 "the missiles' entry lit and their detail beside the grid" missiles_selected
# shellcheck disable=SC2086
click_page_middle $purchase_button
wait_for 10 "the purchase at the server" \
  server_logged '^starbase_transaction code=22 index=1 amount=1 name=$'
wait_for 10 "the missiles' price taken from the balance" server_logged '^sent the balance of 4820 BURST$'
stack_bought() {
  shown_apart 41c_missiles_bought 41b_missiles_selected "$burst" 100 &&
    [ "$(changed_pixels 41b_missiles_selected 41c_missiles_bought "$notice_line")" -gt 200 ]
}
wait_for 10 "the new balance and the storage's notice" stack_bought
# The ship's cargo, only resources since its pulse cannon went into the vault, holds the missiles
# after them, where the cannon was.
xdotool key y
wait_for 10 "the missiles in the ship's cargo" \
  shown_apart 41d_cargo_holds_missiles 36m_item_moved "$cannon_card" 2000
click_at 1050 62
shipyard_tab() {
  shot 42a_shipyard && [ "$(changed_pixels 41a_forge_shop 42a_shipyard "$tabs")" -gt 500 ] &&
    [ "$(changed_pixels 41a_forge_shop 42a_shipyard "$forge_title")" -lt 50 ]
}
wait_for 10 "the SHIPYARD page under the same title" shipyard_tab
# The DESIGN LIBRARY shows the GENERAL DESIGNS, classes 1-8, four cards to a row from 0.11 of the
# page's height down, the rows 0.515 x 0.77 of it apart: class 5, the JAVELIN, which this forge
# stocks, is the second row's first card. Its click selects it: the card is outlined and the
# build button (the page's lower left) offers its purchase. The button checks the free bay, the
# forge's stock and the price, and opens the naming dialog over the hub.
class_5_card="0 0.50655 0.241 0.37345"
build_button="0 0.915 0.42 0.07"
# shellcheck disable=SC2086
click_page_middle $class_5_card
class_5_selected() {
  # shellcheck disable=SC2086
  drawn_apart 42b_class_5_selected 42a_shipyard "$(page_region $class_5_card)" 300 &&
    # shellcheck disable=SC2086
    [ "$(changed_pixels 42a_shipyard 42b_class_5_selected "$(page_region $build_button)" \
      "$page_fuzz")" -gt 300 ]
}
wait_for 10 "the JAVELIN's card selected and its purchase on the build button" class_5_selected
# shellcheck disable=SC2086
click_page_middle $build_button
wait_for 10 "the naming dialog for the new ship" \
  shown_apart 42c_new_ship_dialog 42b_class_5_selected "$dialog" 20000
# The dialog offers a name of two words, at most 23 characters: erased, a name typed and Enter
# commission the ship, its class and name going to the server, whose storage brings it into the
# free hangar bay and whose own pilot record takes its price from the balance.
# shellcheck disable=SC2046
xdotool key --delay 20 $(printf 'BackSpace %.0s' {1..23})
xdotool type --delay 40 "FORGE ONE"
sleep 0.5
wait_for 10 "the new ship's name in the field" \
  shown_apart 42d_new_ship_named 42c_new_ship_dialog "$name_field" 300
xdotool key Return
wait_for 10 "the new ship at the server" \
  server_logged '^starbase_transaction code=18 index=5 amount=0 name=FORGE ONE$'
wait_for 10 "the hull's price taken from the balance" server_logged '^sent the balance of 3[0-9]\{3\} BURST$'
# The new ship fills the last free bay, so the build button is disabled.
new_ship_built() {
  shown_apart 42e_new_ship_built 42b_class_5_selected "$burst" 100 &&
    [ "$(changed_pixels 42b_class_5_selected 42e_new_ship_built "$notice_line")" -gt 200 ] &&
    [ "$(changed_pixels 42b_class_5_selected 42e_new_ship_built "$dialog")" -lt 2000 ] &&
    # shellcheck disable=SC2086
    [ "$(changed_pixels 42b_class_5_selected 42e_new_ship_built "$(page_region $build_button)" \
      "$page_fuzz")" -gt 300 ]
}
wait_for 10 "the dialog closed, the new balance, the storage's notice and the bays full" \
  new_ship_built

# --- SHIP SYSTEMS at the forge: CURRENT SHIP (228, 62) shows the ship details again; the SENSORS
# card opens its category page, whose first row card is the sensor array's bay (0.35, 0.14 of
# the page, 0.3126 by 0.0799), and the action under the rows (0.35, 0.915, 0.205 by 0.058) opens
# the SHIP SYSTEMS page on that bay. There BROWSE REPLACEMENTS (0.02, 0.86, 0.43 by 0.075)
# previews the array the forge fabricates, of the installed one's size, in the item box (0, 0.14,
# 0.66 by 0.35), and FABRICATE & FIT (0.54, 0.86, 0.445 by 0.075), double-clicked, asks for the
# refit once: the second click finds the refit pending. The stand-in fits the new array, takes
# exactly the resources it gave the ship for it and sends the whole ship; VIEW INSTALLED (where
# BROWSE REPLACEMENTS was) then shows the new array installed. REPAIR, the third power mode
# (0.69, 0.736, 0.3 by 0.067), goes to the server; the back button (0.012, 0.008, 0.18 by 0.077)
# returns to the ship page. HALCYRA_E2E_SKIP_SHIP_SYSTEMS=1 leaves these steps out, for a client
# without the page.
if [ "${HALCYRA_E2E_SKIP_SHIP_SYSTEMS:-0}" != 1 ]; then
  sensors_card="${category_cards[4]}"
  sensors_row="0.35 0.14 0.31262 0.0799"
  system_action="0.35 0.915 0.205 0.058"
  item_box="0 0.14 0.66 0.35"
  browse_button="0.02 0.86 0.43 0.075"
  fabricate_button="0.54 0.86 0.445 0.075"
  repair_mode="0.69 0.736 0.3 0.067"
  back_button="0.012 0.008 0.18 0.077"
  click_at 228 62
  wait_for 10 "the ship details at the forge" \
    drawn_apart 49a_forge_ship_details 42e_new_ship_built "$content" 20000
  # shellcheck disable=SC2086
  click_page_middle $sensors_card
  # shellcheck disable=SC2086
  wait_for 10 "the SENSORS page" drawn_apart 49b_sensors_page 49a_forge_ship_details \
    "$(page_region $sensors_row)" 1500
  # shellcheck disable=SC2086
  click_page_middle $sensors_row
  sleep 0.3
  # shellcheck disable=SC2086
  click_page_middle $system_action
  # shellcheck disable=SC2086
  wait_for 10 "the SHIP SYSTEMS page on the sensors" \
    drawn_apart 49c_ship_systems_sensors 49b_sensors_page "$content" 20000
  # shellcheck disable=SC2086
  click_page_middle $browse_button
  # shellcheck disable=SC2086
  wait_for 10 "the forge's replacement previewed" \
    drawn_apart 49d_replacement_previewed 49c_ship_systems_sensors "$(page_region $browse_button)" 300
  refits_before="$(server_count '^zone_action code=11 ')"
  # shellcheck disable=SC2086
  read -r x y < <(page_middle $fabricate_button)
  xdotool mousemove --sync "$x" "$((y + 40))"
  xdotool click --repeat 2 --delay 80 1
  wait_for 10 "the refit at the server" server_logged '^zone_action code=11 value=20[1-5]$'
  wait_for 10 "the stand-in's refit" \
    server_logged '^system_refit system=5 variant=0 tier=[1-5] resources=0 0 0 0$'
  refit_done() {
    drawn_apart 49e_refit_done 49d_replacement_previewed "$notice_line" 200
  }
  wait_for 10 "the refit's notice" refit_done
  sleep 1
  [ "$(server_count '^zone_action code=11 ')" -eq $((refits_before + 1)) ] ||
    fail "the double click asked for $(($(server_count '^zone_action code=11 ') - refits_before)) refits"
  # shellcheck disable=SC2086
  click_page_middle $browse_button
  # shellcheck disable=SC2086
  wait_for 10 "the new array installed" \
    drawn_apart 49f_new_sensors_installed 49c_ship_systems_sensors "$(page_region $item_box)" 300
  # shellcheck disable=SC2086
  click_page_middle $repair_mode
  wait_for 10 "the REPAIR power mode at the server" server_logged '^power_mode mode=2$'
  # shellcheck disable=SC2086
  click_page_middle $back_button
  wait_for 10 "the ship page again" \
    drawn_apart 49g_ship_page_again 49f_new_sensors_installed "$content" 20000
fi

# UNDOCK lets the ship go from the forge as from the NEXUS.
click_at 954 695
wait_for 10 "the undock request at the forge" server_count_at_least '^zone_action code=1 value=0$' 2
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot undocked at the CONCORD FORGE$'
undocked_at_forge() {
  shot 43_undocked_at_forge &&
    [ "$(changed_pixels 42e_new_ship_built 43_undocked_at_forge)" -gt 100000 ]
}
wait_for 10 "the flight HUD after undocking at the forge" undocked_at_forge

# --- the trading outpost: its screen's controls follow their rectangles (fractions of the
# letterbox). HALCYRA_E2E_SKIP_OUTPOST=1 ends the play here, with the logout, for a client without
# the outpost. The outpost stands 500 units east of the forge with the forge's docking radius, so
# the flight, the stop and the DOCK button are the forge's again; the stand-in docks the session's
# third dock there.
if [ "${HALCYRA_E2E_SKIP_OUTPOST:-0}" = 1 ]; then
  log_out 2
  echo "played end to end, twice (the outpost and depot steps skipped)"
  exit 0
fi
# The approach to the station $3 pixels right of the ship; $1: the screenshot's name, $2: the
# station's name.
fly_east_and_stop() {
  before="$(grep -c '^flight' "$work/server.log")"
  xdotool mousemove --sync $((640 + $3)) 400
  xdotool click --repeat 2 --delay 80 1
  wait_for 10 "flight inputs with the approach's thrust toward the $2" thrusting
  shot "$1"
  wait_for 30 "the approach's end at the $2" stopped
}
# $1: how many undock requests the server has received by then. The command bar's UNDOCK is
# refused while a market or depot request is in flight (a refresh every few seconds), so it is
# clicked again until the request comes.
undock_again() {
  local attempt
  for attempt in 1 2 3 4 5; do
    click_at 954 695
    local end=$((SECONDS + 3))
    while [ "$SECONDS" -lt "$end" ]; do
      server_count_at_least '^zone_action code=1 value=0$' "$1" && return 0
      sleep 0.1
    done
  done
  fail "no undock request $1"
}
fly_east_and_stop 44a_flying_to_outpost "trading outpost" 120
outpost_dock_button() {
  shot 44b_outpost_dock_button && dock_button_cyan 44b_outpost_dock_button "$dock_button_strip" 70
}
wait_for 10 "the DOCK button under the trading outpost" outpost_dock_button
click_at 640 490
wait_for 10 "the dock request at the outpost" server_count_at_least '^zone_action code=0 value=0$' 3
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot docked at the TRADING OUTPOST$'
# Docked at the outpost the client queries the market at once; the answer fills the screen: the
# RESOURCES tab with the four resource boxes, the price chart and the order panel.
wait_for 10 "the market query" server_logged '^market_order kind=0 .* page=0$'
outpost_shown() {
  shot 44c_trading_outpost &&
    [ "$(changed_pixels 44b_outpost_dock_button 44c_trading_outpost)" -gt 200000 ]
}
wait_for 10 "the TRADING OUTPOST screen" outpost_shown
alloy_box="0.025 0.23 0.27 0.14"
buy_button="0.795 0.305 0.078 0.055"
sell_button="0.88 0.305 0.08 0.055"
max_button="0.907 0.51 0.053 0.045"
review_order="0.795 0.745 0.165 0.065"
confirm_box="0.24 0.29 0.52 0.39"
confirm_button="0.515 0.59 0.215 0.058"
outpost_balance="$(letterbox_region 0.66 0.028 0.315 0.04)"
status_line="$(letterbox_region 0.32 0.948 0.65 0.032)"
# RESOURCES: ALLOY, BUY and MAX, then REVIEW ORDER opens CONFIRM TRADE. A VIPER's cargo takes
# fewer than 50 units besides the missiles, so MAX rather than the quick 100 (which the stand-in
# would refuse for the hold): its bisection finds what the ship and the balance allow, by the rule
# the stand-in also applies.
# shellcheck disable=SC2086
click_letterbox_middle $alloy_box
# shellcheck disable=SC2086
click_letterbox_middle $buy_button
# shellcheck disable=SC2086
click_letterbox_middle $max_button
sleep 0.5
shot 45a_buy_max_alloy
# shellcheck disable=SC2086
click_letterbox_middle $review_order
# shellcheck disable=SC2086
wait_for 10 "the CONFIRM TRADE dialog for the buy" \
  shown_apart 45b_confirm_buy 45a_buy_max_alloy "$(letterbox_region $confirm_box)" 20000
# CONFIRM sends the order; the stand-in fills it from the outpost's stock at the hour's price,
# sends the ship's resources and the new balance, and the screen shows that balance.
balances_before="$(server_count '^sent the balance of ')"
# shellcheck disable=SC2086
click_letterbox_middle $confirm_button
wait_for 10 "the buy at the server" \
  server_logged '^market_order kind=1 resource=0 quantity=[1-9][0-9]* hour=current price=0 listing=0 page=0$'
bought="$(sed -n 's/^market_order kind=1 resource=0 quantity=\([0-9]*\) .*page=0$/\1/p' "$work/server.log" | tail -n 1)"
wait_for 10 "the new balance sent" server_count_at_least '^sent the balance of ' $((balances_before + 1))
old_balance="$(sed -n 's/^sent the balance of \([0-9]*\) BURST$/\1/p' "$work/server.log" | tail -n 2 | head -n 1)"
new_balance="$(sed -n 's/^sent the balance of \([0-9]*\) BURST$/\1/p' "$work/server.log" | tail -n 1)"
[ "$new_balance" -lt "$old_balance" ] || fail "the buy did not lower the balance ($old_balance to $new_balance)"
# The ship held no more resources than the stand-in gave it, less what a refit at the forge took.
read -r alloy_held iridium_held plutonium_held uranium_held < <(
  grep -E '^(the ship carries|system_refit) .*resources=[0-9]+ [0-9]+ [0-9]+ [0-9]+$' "$work/server.log" |
    tail -n 1 | sed 's/.*resources=//')
held_after="$((bought * 1000 + alloy_held)) $iridium_held $plutonium_held $uranium_held"
server_logged "^sent the ship's resources $held_after\$" || fail "the ship's $bought Alloy were not sent"
order_filled() {
  shown_apart 45c_order_filled 45a_buy_max_alloy "$outpost_balance" 50 &&
    [ "$(changed_pixels 45a_buy_max_alloy 45c_order_filled "$status_line")" -gt 100 ]
}
wait_for 10 "the new balance and the filled order's status on the screen" order_filled
# SELL (the quantity as MAX wrote it) and REVIEW ORDER, CONFIRM: the stand-in leaves a resource
# sale unanswered on purpose, and after its 10 s wait the client gives up on it: "RESPONSE DELAYED
# - REFRESH TO CHECK THE RESULT" in the status line, the balance as it was.
# shellcheck disable=SC2086
click_letterbox_middle $sell_button
sleep 0.5
shot 46a_sell_alloy
# shellcheck disable=SC2086
click_letterbox_middle $review_order
# shellcheck disable=SC2086
wait_for 10 "the CONFIRM TRADE dialog for the sale" \
  shown_apart 46b_confirm_sell 46a_sell_alloy "$(letterbox_region $confirm_box)" 20000
# shellcheck disable=SC2086
click_letterbox_middle $confirm_button
wait_for 10 "the sale at the server" server_logged "^market_order kind=2 resource=0 quantity=$bought .* unanswered\$"
# The dialog closes as the order goes, undimming the screen (a loaded machine draws that frame a
# little later): the balance stands as it stood before the dialog opened.
sale_pending() {
  shot 46c_sale_pending &&
    [ "$(changed_pixels 46a_sell_alloy 46c_sale_pending "$outpost_balance")" -lt 20 ]
}
wait_for 5 "the dialog closed while the sale waits, the balance as it was" sale_pending
sleep 11
shot 46d_response_delayed
[ "$(changed_pixels 46c_sale_pending 46d_response_delayed "$status_line")" -gt 100 ] ||
  fail "the status line did not change after the unanswered sale"
[ "$(changed_pixels 46c_sale_pending 46d_response_delayed "$outpost_balance")" -lt 20 ] ||
  fail "the balance changed with no answer to the sale"
[ "$(server_count '^sent the balance of ')" -eq $((balances_before + 1)) ] ||
  fail "the unanswered sale changed the balance"
undock_again 3
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot undocked at the TRADING OUTPOST$'
undocked_at_outpost() {
  shot 47_undocked_at_outpost &&
    [ "$(changed_pixels 46d_response_delayed 47_undocked_at_outpost)" -gt 100000 ]
}
wait_for 10 "the flight HUD after undocking at the outpost" undocked_at_outpost

# --- the resource depot, 800 units east of the outpost (192 pixels). Its docking radius is 320
# units, so the approach stops further from it than at the forge and its DOCK button stands 60
# pixels right of the forge's. The stand-in docks every dock after the outpost's at the depot; the
# client asks for the board at once and shows it.
fly_east_and_stop 48a_flying_to_depot "resource depot" 192
# Only the depot's DOCK button reaches into this strip (the outpost's ends 60 pixels left of
# it), so the wait ends when the ship is at the depot, whatever the approach's pace: a coasting
# approach sends no thrust, which the stop test above cannot tell from a stop.
depot_dock_button="50x40+714+512"
depot_dock_button_shown() {
  shot 48b_depot_dock_button &&
    [ "$(colour_pixels 48b_depot_dock_button "$depot_dock_button" "$cyan")" -gt 60 ]
}
wait_for 40 "the DOCK button under the resource depot" depot_dock_button_shown
click_at 700 490
wait_for 10 "the dock request at the depot" server_count_at_least '^zone_action code=0 value=0$' 4
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot docked at the RESOURCE DEPOT$'
wait_for 10 "the board request" server_logged '^depot_request mode=0 depot=5 id=0 shown=0$'
depot_shown() {
  shot 48c_resource_depot &&
    [ "$(changed_pixels 48b_depot_dock_button 48c_resource_depot)" -gt 200000 ]
}
wait_for 10 "the RESOURCE DEPOT board" depot_shown
undock_again 4
wait_for 10 "the stand-in's answer" server_logged '^sent the pilot undocked at the RESOURCE DEPOT$'

# --- the casino, VEZE'V ORODEV, 800 units east of the depot (192 pixels right of the ship): a
# double click on it starts the approach, which stops inside the casino's radius, and D (the dock
# key) enters it: the stand-in hears StationRequest action 0 and answers with its table, which the
# casino frame shows: the bank line "BANK  " + the balance + " Burst" in gold at (0.044, 0.116,
# 0.53, 0.033), the lobby's four cards and the stand-in's status line. Every rectangle below is a
# fraction of the letterbox, the whole 1280x720 window. HALCYRA_E2E_SKIP_CASINO=1 leaves the
# casino out.
if [ "${HALCYRA_E2E_SKIP_CASINO:-0}" != 1 ]; then
  gold="rgb(224,179,99)"
  # The pointer rests on the frame's margin for every screenshot, so no button or spot shows
  # its hover face.
  rest_pointer() { xdotool mousemove --sync 8 440; }
  fly_east_and_stop 60a_flying_to_casino "casino" 192
  shot 60b_at_the_casino
  xdotool key d
  wait_for 10 "the casino entry at the server" \
    server_logged '^station_request action=0 kind=0 first=0 amount=1 second=0 picks=-$'
  wait_for 10 "the stand-in's casino table" server_logged '^sent the casino table sequence=1 '
  casino_bank="$(sed -n 's/^sent the casino table sequence=1 bank=\([0-9]*\) .*/\1/p' "$work/server.log")"
  echo "the casino's bank: $casino_bank BURST"
  rest_pointer
  sleep 1
  # The flight view has no gold there; BANK alone inks about 80 pixels and the balance, which
  # follows the hour's alloy price bought before, 50 to 100 more.
  bank_line="$(letterbox_region 0.044 0.116 0.53 0.033)"
  casino_lobby() {
    shot 61_casino_lobby &&
      [ "$(changed_pixels 60b_at_the_casino 61_casino_lobby)" -gt 300000 ] &&
      [ "$(colour_pixels 61_casino_lobby "$bank_line" "$gold")" -gt 100 ]
  }
  wait_for 10 "the casino lobby with its bank line" casino_lobby
  # PLAY on ROMEO ROULETTE (control 12) opens the wheel's page; the chip of 100 (control 203: the
  # second column of the chip column's second row) becomes the chip value, and a click on the
  # middle of 17's spot places it (action 2, kind 0, first 17, amount 100), once. The stand-in's
  # next table lists the chip, which the table then shows on 17's spot as a gold disc.
  click_letterbox_middle 0.044 0.83 0.438 0.058
  rest_pointer
  wait_for 10 "the roulette page" shown_apart 62a_roulette 61_casino_lobby "" 100000
  click_letterbox_middle 0.881 0.605 0.081 0.047
  spot_17="0.345 0.631 0.048 0.08"
  # shellcheck disable=SC2086
  click_letterbox_middle $spot_17
  rest_pointer
  wait_for 10 "the roulette chip at the server" \
    server_logged '^station_request action=2 kind=0 first=17 amount=100 second=0 picks=-$'
  sleep 1
  [ "$(server_count '^station_request action=2 ')" -eq 1 ] || fail "the chip was sent more than once"
  server_logged '^casino roulette bet kind=0 first=17 second=0 amount=100 ' ||
    fail "the stand-in did not take the chip"
  # shellcheck disable=SC2086
  spot_region="$(letterbox_region $spot_17)"
  chip_shown() {
    shot 62b_roulette_chip &&
      [ "$(changed_pixels 62a_roulette 62b_roulette_chip "$spot_region")" -gt 100 ] &&
      [ "$(colour_pixels 62b_roulette_chip "$spot_region" "$gold")" -gt 60 ]
  }
  wait_for 10 "the chip on 17's spot" chip_shown
  # Esc goes back to the lobby; PLAY on KILO KENO (control 11) opens the board. Five numbers
  # picked on it (3, 16, 29, 42, 55) and "Draw 20 numbers" (control 120) buy a ticket of the chip
  # value: action 6 with the picks in the order picked. The stand-in draws and pays it, and the
  # client reveals the 20 numbers one by one.
  xdotool key Escape
  rest_pointer
  wait_for 10 "the lobby again" shown_apart 63a_lobby_again 62b_roulette_chip "" 100000
  click_letterbox_middle 0.518 0.465 0.438 0.058
  rest_pointer
  wait_for 10 "the keno board" shown_apart 63b_keno 63a_lobby_again "" 100000
  for n in 3 16 29 42 55; do
    # shellcheck disable=SC2046
    click_letterbox_middle $(awk -v n="$n" 'BEGIN {
      printf "%.4f %.4f 0.047 0.058\n", 0.12 + 0.052 * ((n - 1) % 10), 0.236 + 0.067 * int((n - 1) / 10) }')
  done
  rest_pointer
  board="$(letterbox_region 0.107 0.205 0.536 0.596)"
  wait_for 10 "the five picks on the board" shown_apart 63c_keno_picked 63b_keno "$board" 2000
  click_letterbox_middle 0.676 0.795 0.277 0.077
  rest_pointer
  wait_for 10 "the keno ticket at the server" \
    server_logged '^station_request action=6 kind=0 first=0 amount=100 second=0 picks=3,16,29,42,55$'
  server_logged '^casino keno ticket game=1 ' || fail "the stand-in did not draw the ticket"
  # ">>>" (control 132) reveals at the fastest speed: 0.125 s a number and under a second after a
  # hit, so the stand-in's first ticket (two hits, the same every run) is out within 6 s.
  click_letterbox_middle 0.581 0.81 0.056 0.055
  rest_pointer
  shot 64a_keno_drawing
  sleep 6
  shot 64b_keno_drawn
  [ "$(changed_pixels 63c_keno_picked 64b_keno_drawn "$board")" -gt 2000 ] ||
    fail "the drawn numbers did not show on the board"
  # "Games  Esc" and then "Leave  Esc": Esc from the board goes to the lobby, Esc again leaves
  # (action 1); the world shows again, with the entrance sign lit over the casino: its board of
  # gold and ivory 850 units up-screen of the site, about (536-843, 96-216) of the window.
  xdotool key Escape
  rest_pointer
  wait_for 10 "the lobby before leaving" shown_apart 65a_lobby_to_leave 64b_keno_drawn "" 100000
  xdotool key Escape
  wait_for 10 "the leave request at the server" \
    server_logged '^station_request action=1 kind=0 first=0 amount=1 second=0 picks=-$'
  sign_region="340x150+520+126"
  casino_left() {
    shot 65b_casino_left &&
      [ "$(changed_pixels 65a_lobby_to_leave 65b_casino_left)" -gt 300000 ] &&
      [ "$(colour_pixels 65b_casino_left "$sign_region" "$gold")" -gt 500 ]
  }
  wait_for 10 "the world with the casino's entrance sign" casino_left
fi

# --- the lost link: the stand-in cuts the session's connection (SIGUSR1) and the client says so
# on the uplink failure screen, whose amber frame stands where the world was (its left edge at x
# 307 of the window). RETRY (Return) connects again; the stand-in issued no device passkey, so
# the login panel shows the saved pilot, the password is typed again, and the pilot comes back
# into the zone, where the flight-input stream starts again and the world shows.
ended_before="$(grep -c '^Network connection ended' "$work/client.stderr")"
kill -USR1 "$server_pid"
wait_for 10 "the link cut by the stand-in" server_logged '^cut session=2 on the signal$'
link_lost() { [ "$(grep -c '^Network connection ended' "$work/client.stderr")" -gt "$ended_before" ]; }
wait_for 20 "the client noticing the lost link" link_lost
uplink_failure() {
  shot 66a_uplink_failure && [ "$(brightness 66a_uplink_failure 307 400)" -gt 400 ]
}
wait_for 10 "the uplink failure screen" uplink_failure
sleep 0.5
shot 66a_uplink_failure
sessions_before="$(server_count '^connected session=')"
xdotool key Return
reconnected() { [ "$(server_count '^connected session=')" -gt "$sessions_before" ]; }
wait_for 20 "the client connecting again after RETRY" reconnected
login_again() {
  shot 66b_login_after_retry && [ "$(brightness 66b_login_after_retry 307 400)" -lt 400 ] &&
    [ "$(colours 66b_login_after_retry)" -gt 16 ]
}
wait_for 10 "the login panel with the saved pilot" login_again
sleep 0.5
xdotool type --delay 40 "$password"
xdotool key Return
third_login() { [ "$(server_count "^login name=$pilot mode=0$")" -ge 3 ]; }
wait_for 15 "the login after the lost link" third_login
third_entry() { [ "$(server_count '^transfer_ack kind=1 status=0')" -ge 3 ]; }
wait_for 15 "the zone entry after the lost link" third_entry
flight_again() {
  awk '/^sent grant/ { n = 0; next } /^flight/ { n++ } END { exit !(n >= 10) }' "$work/server.log"
}
wait_for 10 "the flight-input stream of the zone again" flight_again
sleep 1
shot 66c_back_in_zone
[ "$(colours 66c_back_in_zone)" -gt 16 ] || fail "the zone view is blank after the lost link"
[ "$(brightness 66c_back_in_zone 307 400)" -lt 400 ] || fail "the uplink failure screen stayed"
log_out 2
echo "played end to end, twice, the second time through a lost link"
