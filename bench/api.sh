#!/bin/sh
# Report (not a test): the `api` round trip through the host against plain curl
# to the same emulator endpoint, measured in one run, plus stream event latency.
#   sh bench/api.sh            (BUILD=build by default; N=50 sequential calls)
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
BIN="$(pwd)/$BUILD/bin"
N=${N:-50}
CONC=${CONC:-100}

tmp=$(mktemp -d /tmp/kora-bench-api.XXXXXX)
pids=""
limpar() {
  for p in $pids; do kill "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap limpar EXIT INT TERM

agora() { date +%s%N; }
ms() { printf '%.2f' "$(echo "scale=3; ($2 - $1) / 1000000" | bc)"; }
razao() { printf '%.2f' "$(echo "scale=3; $1 / $2" | bc)"; }

# Emulator on free ports; the first line says which.
mkfifo "$tmp/emu"
"$BIN/kora-emulator" --memoria --semente vazia >"$tmp/emu" 2>/dev/null &
pids="$pids $!"
read -r linha <"$tmp/emu"
porta=$(echo "$linha" | sed 's/.*"porta":\([0-9]*\).*/\1/')
controle=$(echo "$linha" | sed 's/.*"porta_controle":\([0-9]*\).*/\1/')
origem="http://127.0.0.1:$porta"
export KORA_API_ORIGIN="$origem" KORA_SITE_ORIGIN="$origem"

forcar() { curl -s -o /dev/null -X POST -H 'Content-Type: application/json' -d "$1" "http://127.0.0.1:$controle/controle/forcar"; }
forcar '{"caminho":"/bench/eco","status":200,"corpo":{"ok":true,"itens":[1,2,3]},"vezes":0}'
forcar '{"metodo":"POST","caminho":"/bench/eco","status":200,"corpo":{"ok":true},"vezes":0}'
forcar '{"metodo":"POST","caminho":"/bench/fluxo","status":200,"tipo":"text/event-stream","bruto":"data: {\"tipo\":\"etapa\"}\n\ndata: {\"tipo\":\"resposta\"}\n\n","vezes":0}'

echo "== api: $N sequential calls, one process each"
t0=$(agora)
i=0; while [ $i -lt "$N" ]; do curl -s -o /dev/null "$origem/bench/eco"; i=$((i + 1)); done
t1=$(agora)
i=0; while [ $i -lt "$N" ]; do
  "$BIN/kora-dudi" --invocar api '{"metodo":"GET","caminho":"/bench/eco"}' >/dev/null 2>&1
  i=$((i + 1))
done
t2=$(agora)
base=$(ms "$t0" "$t1"); host=$(ms "$t1" "$t2")
echo "curl: ${base} ms  host --invocar: ${host} ms  ratio: $(razao "$host" "$base")"

# One host process serving the command surface; concurrent calls share its client.
mkfifo "$tmp/servir"
porta_servir=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
"$BIN/kora-dudi" --servir "127.0.0.1:$porta_servir" >"$tmp/servir" 2>/dev/null &
pids="$pids $!"
read -r url <"$tmp/servir"
chave=$(echo "$url" | sed 's/.*chave=//')
cat "$tmp/servir" >/dev/null &
pids="$pids $!"
hosturl="http://127.0.0.1:$porta_servir"

echo "== api: $CONC concurrent calls"
t0=$(agora)
seq "$CONC" | xargs -P "$CONC" -I{} curl -s -o /dev/null -X POST -H 'Content-Type: application/json' -d '{}' "$origem/bench/eco"
t1=$(agora)
seq "$CONC" | xargs -P "$CONC" -I{} curl -s -o /dev/null -b "kora_chave=$chave" -X POST \
  -H 'Content-Type: application/json' -d '{"comando":"api","args":{"metodo":"POST","caminho":"/bench/eco","corpo":{}}}' \
  "$hosturl/__kora/invocar"
t2=$(agora)
base=$(ms "$t0" "$t1"); host=$(ms "$t1" "$t2")
echo "curl: ${base} ms  one host (--servir): ${host} ms  ratio: $(razao "$host" "$base")"

echo "== api_stream: time to the first event"
base=$(curl -s -N -o /dev/null -w '%{time_starttransfer}' -X POST -H 'Accept: text/event-stream' "$origem/bench/fluxo")
base=$(printf '%.2f' "$(echo "scale=3; $base * 1000" | bc)")
curl -s -N -b "kora_chave=$chave" "$hosturl/__kora/eventos" >"$tmp/eventos" &
pids="$pids $!"
until grep -q pronto "$tmp/eventos" 2>/dev/null; do sleep 0.05; done
t0=$(agora)
curl -s -o /dev/null -b "kora_chave=$chave" -X POST -H 'Content-Type: application/json' \
  -d '{"comando":"api_stream","args":{"caminho":"/bench/fluxo","corpo":null,"canal":"bench"}}' "$hosturl/__kora/invocar" &
until grep -q '"canal":"bench"' "$tmp/eventos" 2>/dev/null; do sleep 0.001; done
t1=$(agora)
wait $! 2>/dev/null || true
host=$(ms "$t0" "$t1")
echo "curl first byte: ${base} ms  host event to page: ${host} ms (includes polling granularity)"
