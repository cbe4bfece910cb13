#!/usr/bin/env bash
# Without a display the main window cannot be made: exit code 1, and nothing waits for a person.
set -u
client="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME="$home" XDG_RUNTIME_DIR="$home" \
  timeout 30 "$client"
rc=$?
echo "exit code $rc"
[ "$rc" -eq 1 ]
