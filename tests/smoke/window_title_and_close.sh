#!/usr/bin/env bash
# The client opens its window titled "OSTRAVEL ∿ LOGIN REQUIRED" (or "~" without the glyph) and a
# close request ends it with exit code 0.
set -u
client="$1"
if [ -z "${DISPLAY:-}" ]; then echo "no X display: skipped"; exit 77; fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
XDG_CONFIG_HOME="$home" SDL_AUDIODRIVER=dummy "$client" 2>"$home/stderr" &
pid=$!
trap 'echo "client stderr:"; cat "$home/stderr" 2>/dev/null; rm -rf "$home"' EXIT
id=""
for _ in $(seq 1 200); do
  # The window exists hidden while graphics start; it counts once it is shown.
  id="$(xwininfo -root -tree 2>/dev/null | grep -E '"OSTRAVEL (∿|~) LOGIN REQUIRED"' | awk '{print $1}' | head -n 1)"
  if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then break; fi
  id=""
  if ! kill -0 "$pid" 2>/dev/null; then wait "$pid"; echo "client ended early with $?"; exit 1; fi
  sleep 0.1
done
if [ -z "$id" ]; then echo "no shown window with the expected title appeared"; kill -KILL "$pid"; exit 1; fi
title="$(xprop -id "$id" _NET_WM_NAME)"
echo "$title"
case "$title" in
  *'"OSTRAVEL ∿ LOGIN REQUIRED"'|*'"OSTRAVEL ~ LOGIN REQUIRED"') ;;
  *) echo "unexpected title"; kill -KILL "$pid"; exit 1 ;;
esac
# A termination request is a close request for the main window.
kill -TERM "$pid"
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "client did not end after the close request"; kill -KILL "$pid"; exit 1; fi
wait "$pid"
rc=$?
echo "exit code $rc"
[ "$rc" -eq 0 ]
