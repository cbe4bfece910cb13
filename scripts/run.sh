#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine if needed, builds the two programs, their assets and the game
# server stand-in (not the tests, benchmarks or fuzzers: scripts/test.sh builds those) and starts
# the client.
#
#   scripts/run.sh            the client, with your own settings, against the configured server
#   scripts/run.sh --local    the stand-in on 127.0.0.1 and the client against it, with a play
#                             profile of its own in build/local-play/ (your settings stay as
#                             they are)
#
# Other arguments go to the client. HALCYRA_LOCAL_PORT picks the stand-in's port (27015).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
local_play=0
if [ "${1:-}" = "--local" ]; then
  local_play=1
  shift
fi

"$root/scripts/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target HalcyraArena ZEVUpdater assets fake_game_server

if [ "$local_play" -eq 0 ]; then
  # Without a server key the client can reach no server: say what to do before it shows
  # SERVER OFFLINE.
  settings="${XDG_CONFIG_HOME:-${HOME:-}/.config}/HalcyraArena/settings.cfg"
  built_key="$(sed -n 's/^HALCYRA_SERVER_PUBLIC_KEY:STRING=//p' "$build/CMakeCache.txt")"
  if [ -z "$built_key" ] && ! grep -qs '^server_public_key=' "$settings"; then
    echo "No game server key is configured (none built in, none in $settings):" \
      "the client will show SERVER OFFLINE." >&2
    echo "To play on this machine against the game server stand-in: scripts/run.sh --local" >&2
  fi
  exec "$build/bin/HalcyraArena" "$@"
fi

# --- local play: the stand-in keeps its key in the play profile, so the client's key line there
# stays right from one run to the next.
profile="$build/local-play"
port="${HALCYRA_LOCAL_PORT:-27015}"
mkdir -p "$profile/config/HalcyraArena"
chmod 700 "$profile"
"$build/bin/fake_game_server" --port "$port" --key-file "$profile/server.key" \
  --log "$profile/server.log" >"$profile/server.out" 2>"$profile/server.stderr" &
server_pid=$!
trap 'kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  grep -q '^key=' "$profile/server.out" 2>/dev/null && break
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "The game server stand-in did not start:" >&2
    cat "$profile/server.stderr" >&2
    exit 1
  fi
  sleep 0.1
done
key="$(sed -n 's/^key=//p' "$profile/server.out")"
if [ -z "$key" ]; then
  echo "The game server stand-in gave no key in time." >&2
  exit 1
fi

settings="$profile/config/HalcyraArena/settings.cfg"
if grep -qs '^server_public_key=' "$settings"; then
  if ! grep -qx "server_public_key=$key" "$settings"; then
    sed -i "s/^server_public_key=.*/server_public_key=$key/" "$settings"
    echo "The stand-in has a new key (its key file was made again): the play profile's" \
      "server_public_key now names it." >&2
  fi
else
  echo "server_public_key=$key" >>"$settings"
fi

echo "Local play: the game server stand-in listens on 127.0.0.1:$port (what it receives:" \
  "$profile/server.log); the client's settings for it are in $profile/config/HalcyraArena/." >&2
echo "Log in with any pilot name and a password of at least 10 characters." >&2
env XDG_CONFIG_HOME="$profile/config" HALCYRA_SERVER="127.0.0.1:$port" \
  "$build/bin/HalcyraArena" "$@"
