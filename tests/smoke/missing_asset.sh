#!/usr/bin/env bash
# A picture that cannot be loaded ends start-up with the box text naming it and exit code 2;
# nothing waits for a person on the offscreen driver.
set -u
client="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp -r "$(dirname "$client")/." "$work/"
run() {
  env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 XDG_CONFIG_HOME="$work/config" \
    timeout 60 "$work/$(basename "$client")" 2>"$work/stderr"
}
expect() {  # expect <removed file, relative to assets> <named file>
  run
  local rc=$?
  local text="Ostravel - Startup Error: A required image is missing or unreadable:"
  if [ "$rc" -ne 2 ]; then echo "exit code $rc, expected 2"; cat "$work/stderr"; exit 1; fi
  if ! grep -qF "$text" "$work/stderr" || ! grep -qxF "$work/assets/$1" "$work/stderr"; then
    echo "the start-up error does not name $1:"; cat "$work/stderr"; exit 1
  fi
  echo "ok: $1"
}
rm "$work/assets/modular_ships/ship_b3_w3_n3_t3.png"
expect modular_ships/ship_b3_w3_n3_t3.png
mv "$work/assets" "$work/assets.away"
expect factions/anchor/capital_forge.png
