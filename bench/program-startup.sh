#!/usr/bin/env bash
# The program as a user starts it, over a synthetic year of history, on a private display with a
# window manager and a tray host: the time from exec to the tray icon being embedded and to the
# dashboard being mapped (the model's start-up ends by scheduling the one-second heartbeat, and
# the windows are shown right after), then CPU time and resident memory over 60 s idle with
# tracking on and the dashboard closed. Run by hand after a build:
#   bench/program-startup.sh [BUILD-FOLDER]      (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
program="$build/Ombrel/ombrel"
maker="$build/bench/ombrel_make_synthetic_year"
for tool in Xvfb openbox trayer xdotool xwininfo dbus-run-session; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done
[ -x "$program" ] && [ -x "$maker" ] || { echo "build first: $program, $maker" >&2; exit 1; }

if [ -z "${OMBREL_BENCH_INNER:-}" ]; then
  exec env OMBREL_BENCH_INNER=1 dbus-run-session -- "$0" "$@"
fi

home="$(mktemp -d)"
cleanup() { kill ${pids:-} 2>/dev/null || true; rm -rf "$home"; }
trap cleanup EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
export XDG_RUNTIME_DIR="$home/run" XDG_SESSION_TYPE=x11 QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME/org.ombrel.Ombrel" "$XDG_DATA_HOME/Ombrel"
chmod 700 "$XDG_RUNTIME_DIR"
printf '{"onboardingCompleted":true,"trackingEnabled":true,"showInDock":false}' \
  > "$XDG_CONFIG_HOME/org.ombrel.Ombrel/Ombrel.preferences.v1.json"
echo "writing a synthetic year of history..."
"$maker" "$XDG_DATA_HOME/Ombrel/history.store"

display=":$((RANDOM % 400 + 200))"
Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 & pids="$!"
export DISPLAY="$display"
sleep 1
openbox --sm-disable >/dev/null 2>&1 & pids="$pids $!"
sleep 1
trayer --edge top --align right --widthtype pixel --width 80 >/dev/null 2>&1 & pids="$pids $!"
sleep 1
trays="$(xdotool search --class trayer)"
# The number of windows the tray host's windows hold; an embedded icon adds one.
children() {
  for window in $trays; do
    xwininfo -children -id "$window" 2>/dev/null | sed -n 's/^ *\([0-9][0-9]*\) child.*/\1/p'
  done | awk '{ n += $1 } END { print n + 0 }'
}
empty="$(children)"; empty="${empty:-0}"

now_ms() { date +%s%3N; }
start="$(now_ms)"
"$program" >/dev/null 2>&1 & app="$!"; pids="$pids $app"
icon="" mapped=""
for _ in $(seq 1 2000); do
  t="$(now_ms)"
  if [ -z "$icon" ] && [ "$(children)" -gt "$empty" ] 2>/dev/null; then icon=$((t - start)); fi
  if [ -z "$mapped" ] && xdotool search --name '^Today' >/dev/null 2>&1; then mapped=$((t - start)); fi
  [ -n "$icon" ] && [ -n "$mapped" ] && break
  sleep 0.005
done
echo "exec to tray icon: ${icon:-none} ms"
# The model's start-up ends by scheduling the heartbeat, and the windows are shown right after.
echo "exec to dashboard window (start-up done, heartbeat scheduled): ${mapped:-none} ms"

sleep 5 # the dashboard is ordered out at launch; let start-up work settle
ticks() { awk '{print $14 + $15}' "/proc/$app/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)"
sleep 60
after="$(ticks)"
rss="$(awk '/VmRSS/ {print $2}' "/proc/$app/status")"
awk -v d=$((after - before)) -v hz="$hz" \
  'BEGIN { printf "idle 60 s: %.2f s CPU = %.3f%% of one core\n", d / hz, 100 * d / hz / 60 }'
echo "resident memory: $((rss / 1024)) MiB"
kill -TERM "$app"; wait "$app" || true
