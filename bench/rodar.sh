#!/bin/sh
# make bench: every benchmark report in one run (reports, never a pass/fail gate).
# Runs under the display and session bus the Makefile provides.
set -u
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
export BUILD KORA_BIN="$(pwd)/$BUILD/bin"

tmp=$(mktemp -d /tmp/kora-bench.XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM
mkdir -p "$tmp/runtime" && chmod 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
eval "$(printf pass | gnome-keyring-daemon --unlock --components=secrets)"

for b in "sh bench/arranque.sh" "sh bench/api.sh" "node bench/ui-tamanho.mjs" "node bench/ui-pintura.mjs" "node bench/loja-colar.mjs" "node bench/ia-chat.mjs"; do
  echo
  echo "== $b"
  $b || echo "(relatório $b não concluiu)"
done
