#!/bin/sh
# Start-up to first paint and peak RSS (host + web processes) of kora-dudi,
# each as a ratio to a bare WebKitGTK window measured in the same run.
# A report, not a test. Run under a display and session bus, e.g.
#   BUILD=build xvfb-run -a -s "-screen 0 1280x800x24 -nolisten tcp" dbus-run-session -- sh bench/arranque.sh
# First paint is seen from outside: the first screenshot in which the screen
# centre is no longer one flat colour (an empty screen or a window not yet
# painted is flat), so both programs are timed the same way.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
RODADAS=${RODADAS:-3}
bin="$BUILD/bin"
cmake --build "$BUILD" --target janela-nua kora-dudi >/dev/null
tmp=$(mktemp -d /tmp/kora-arranque.XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM

agora_ms() { date +%s%3N; }

# Distinct colours in a downscaled screenshot of the screen centre.
cores() {
  import -window root -crop 800x500+240+150 -resize 80x50 -colors 16 -format '%k' info: 2>/dev/null || echo 0
}

# Peak RSS in kB of a process and all its descendants (VmHWM of each).
pico_rss() {
  total=0
  for p in $1 $(pgrep -P "$1" 2>/dev/null) $(for c in $(pgrep -P "$1" 2>/dev/null); do pgrep -P "$c"; done); do
    kb=$(awk '/^VmHWM/ {print $2}' "/proc/$p/status" 2>/dev/null || echo 0)
    total=$((total + ${kb:-0}))
  done
  echo "$total"
}

# medir PROGRAMA → "ms kB": time to first paint and peak RSS after it settles.
medir() {
  export XDG_CONFIG_HOME="$tmp/config.$$.$(agora_ms)"
  inicio=$(agora_ms)
  "$@" >/dev/null 2>&1 &
  pid=$!
  pintou=""
  while [ -z "$pintou" ]; do
    c=$(cores)
    if [ "$c" -gt 1 ]; then pintou=$(($(agora_ms) - inicio)); fi
    if [ $(($(agora_ms) - inicio)) -gt 60000 ]; then pintou=60000; fi
  done
  sleep 3  # let the page settle before reading the peaks
  rss=$(pico_rss "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  sleep 1
  echo "$pintou $rss"
}

soma_nua_ms=0; soma_nua_kb=0; soma_app_ms=0; soma_app_kb=0
i=0
while [ $i -lt "$RODADAS" ]; do
  set -- $(medir "$bin/janela-nua"); soma_nua_ms=$((soma_nua_ms + $1)); soma_nua_kb=$((soma_nua_kb + $2))
  set -- $(medir "$bin/kora-dudi"); soma_app_ms=$((soma_app_ms + $1)); soma_app_kb=$((soma_app_kb + $2))
  i=$((i + 1))
done

awk -v nm="$soma_nua_ms" -v nk="$soma_nua_kb" -v am="$soma_app_ms" -v ak="$soma_app_kb" -v n="$RODADAS" 'BEGIN {
  printf "arranque até a primeira pintura: janela nua %.0f ms, kora-dudi %.0f ms, razão %.2f\n", nm/n, am/n, (nm ? am/nm : 0)
  printf "pico de memória (host + web):    janela nua %.0f MB, kora-dudi %.0f MB, razão %.2f\n", nk/n/1024, ak/n/1024, (nk ? ak/nk : 0)
}'
