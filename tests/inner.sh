#!/bin/sh
# Runs every suite inside xvfb-run + dbus-run-session (see the Makefile): a
# private X display, session bus, unlocked test keyring and notification daemon.
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
raiz=$(pwd)

tmp=$(mktemp -d /tmp/kora-testes.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/data" "$tmp/config" "$tmp/runtime"
chmod 700 "$tmp/runtime"
export XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_RUNTIME_DIR="$tmp/runtime"
export KORA_TESTE_TMP="$tmp"

# Unlocked keyring: a locked one makes libsecret call a prompter and hang.
eval "$(printf pass | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL

# Notification daemon; wait until it owns the bus name.
dunst >"$tmp/dunst.log" 2>&1 &
i=0
until gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
  --method org.freedesktop.DBus.NameHasOwner org.freedesktop.Notifications 2>/dev/null | grep -q true; do
  i=$((i + 1)); [ $i -gt 100 ] && { echo "dunst não subiu" >&2; exit 1; }
  sleep 0.1
done

falhas=0
rodadas=0
etapa() { echo; echo "== $1"; rodadas=$((rodadas + 1)); }

etapa "host e emulador (ctest)"
ctest --test-dir "$BUILD" --output-on-failure -j 2 || falhas=$((falhas + 1))

etapa "interface (vitest)"
npx vitest run --config ui/vitest.config.ts || falhas=$((falhas + 1))

if [ -f tests/e2e/vitest.config.ts ]; then
  etapa "ponta a ponta (playwright + chromium)"
  KORA_BIN="$raiz/$BUILD/bin" npx vitest run --config tests/e2e/vitest.config.ts || falhas=$((falhas + 1))
fi

echo
echo "suites: $((rodadas - falhas)) passed, $falhas failed"
if [ "$falhas" -ne 0 ]; then
  echo "$falhas suíte(s) falharam"
  exit 1
fi
echo "todas as suítes passaram"
