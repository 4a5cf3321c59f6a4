#!/usr/bin/env bash
# The real sound player with real audio: starts a PulseAudio server of its own (own runtime folder, no system
# or user configuration, a null sink), plays clips into it and checks what reaches the sink; then checks that
# the player keeps quiet but for one line where no server answers. The server is stopped even on failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
TEST_PROGRAM="${BUILD:-build}/test_platform"
[ -x "$TEST_PROGRAM" ] || { echo "sound.sh: $TEST_PROGRAM is not built" >&2; exit 1; }

dir=$(mktemp -d)
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap stop_server EXIT

cat >"$dir/server.pa" <<PA
load-module module-native-protocol-unix auth-anonymous=1 socket=$dir/native
load-module module-null-sink sink_name=recorded
set-default-sink recorded
PA
# Everything the server and its clients look for lives in the temporary folder; no session bus.
export HOME="$dir" XDG_RUNTIME_DIR="$dir" XDG_CONFIG_HOME="$dir" DBUS_SESSION_BUS_ADDRESS=disabled:
export PULSE_SERVER="unix:$dir/native" QT_QPA_PLATFORM=offscreen

# Root is refused a per-user server unless --system=no is explicit; it never exits on its own while we test.
pulseaudio -n -F "$dir/server.pa" --daemonize=no --system=no --exit-idle-time=-1 --use-pid-file=no \
  --realtime=no --high-priority=no --log-target=stderr --log-level=error </dev/null &
server=$!
for _ in $(seq 50); do
  pactl info >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || { echo "sound.sh: pulseaudio did not start" >&2; exit 1; }
  sleep 0.1
done
pactl info >/dev/null

# A skipped test would pass unseen: require that it ran.
passed=0
run() {
  local output
  output=$(timeout 60 "$TEST_PROGRAM" --gtest_filter="$1" </dev/null 2>&1) || { echo "$output"; return 1; }
  echo "$output" | grep -E '^\[ +(OK|SKIPPED|FAILED) +\]'
  if echo "$output" | grep -q '^\[  SKIPPED \]'; then return 1; fi
  passed=$((passed + $(echo "$output" | grep -c '^\[       OK \]')))
}
run 'QtSoundPlayerAudio.*'
PULSE_SERVER="unix:$dir/nobody" run 'QtSoundPlayer.SaysInOneLineWhenThereIsNoAudioOutput'
echo "$passed passed, 0 failed"
