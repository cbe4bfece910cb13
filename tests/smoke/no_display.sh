#!/usr/bin/env bash
# Without a display the main window cannot be made: exit code 1, and nothing waits for a person.
# An empty SDL_VIDEODRIVER counts as unset: it must not pick an invisible driver and run unseen.
set -u
client="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
status=0
for driver in unset empty; do
  if [ "$driver" = unset ]; then
    driver_env=(-u SDL_VIDEODRIVER)
  else
    driver_env=(SDL_VIDEODRIVER=)
  fi
  env -u DISPLAY -u WAYLAND_DISPLAY "${driver_env[@]}" XDG_CONFIG_HOME="$home" \
    XDG_RUNTIME_DIR="$home" timeout 30 "$client"
  rc=$?
  echo "SDL_VIDEODRIVER $driver: exit code $rc"
  [ "$rc" -eq 1 ] || status=1
done
exit "$status"
