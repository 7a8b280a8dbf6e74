#!/bin/sh
# make run: starts the emulator with demo data and opens the app against it.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
bin="$(pwd)/$BUILD/bin"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Sem tela gráfica (DISPLAY/WAYLAND_DISPLAY vazios): a janela do app não tem onde abrir." >&2
  echo "Para usar a interface num navegador, rode o emulador e o host em modo servidor:" >&2
  echo "  $bin/kora-emulator --porta 8787 --semente demo &" >&2
  echo "  KORA_API_ORIGIN=http://127.0.0.1:8787 KORA_SITE_ORIGIN=http://127.0.0.1:8787 $bin/kora-dudi --servir 127.0.0.1:8790" >&2
  echo "e abra no navegador o endereço que ele mostrar na primeira linha." >&2
  exit 1
fi

dados="${XDG_CACHE_HOME:-$HOME/.cache}/kora-dudi-emulador"
mkdir -p "$dados"
saida=$(mktemp)
"$bin/kora-emulator" --porta 0 --dados "$dados/demo.db" --semente demo --pagar-sozinho 20 >"$saida" 2>&1 &
emu=$!
trap 'kill $emu 2>/dev/null || true; rm -f "$saida"' EXIT INT TERM

i=0
until head -n 1 "$saida" | grep -q '"porta"'; do
  i=$((i + 1))
  if [ $i -gt 100 ] || ! kill -0 $emu 2>/dev/null; then
    echo "O emulador não subiu:" >&2
    cat "$saida" >&2
    exit 1
  fi
  sleep 0.1
done
porta=$(head -n 1 "$saida" | sed 's/.*"porta":\([0-9]*\).*/\1/')
echo "Emulador da Kora em http://127.0.0.1:$porta (dados de demonstração)"

KORA_API_ORIGIN="http://127.0.0.1:$porta" KORA_SITE_ORIGIN="http://127.0.0.1:$porta" "$bin/kora-dudi"
