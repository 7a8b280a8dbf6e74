#!/bin/sh
# Browser sign-in against the emulator, through a fake default browser.
#
# The host opens the sign-in page with the desktop's default http handler; here
# that handler is a script that records the address and follows it with curl.
# The emulator (auto sign-in) redirects straight back to the host's loopback
# listener, the host trades the code for a token and keeps it in the vault, and
# the next service request carries it.
#
# Usage: entrar_navegador.sh BIN_DIR. Needs the session bus and an unlocked
# keyring (tests/inner.sh sets both up); exits 77 (skipped) without them.
set -eu
BIN=${1:?pasta dos executáveis}
ID_APP=br.com.koradudi.desktop

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
  echo "sem barramento de sessão: teste pulado"
  exit 77
fi

tmp=$(mktemp -d /tmp/kora-sessao.XXXXXX)
emulador=
terminar() {
  if [ -n "$emulador" ]; then kill "$emulador" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap terminar EXIT INT TERM

falhou() {
  echo "FALHOU: $*" >&2
  for f in "$tmp"/*.log "$tmp"/*.out; do
    [ -f "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }
  done
  exit 1
}

# Fake default browser, registered for http and https in private XDG folders.
mkdir -p "$tmp/config" "$tmp/dados/applications"
cat >"$tmp/navegador.sh" <<SCRIPT
#!/bin/sh
printf '%s\n' "\$1" >>"$tmp/navegador-enderecos.log"
curl -sS -L --max-redirs 3 -o "$tmp/navegador-pagina.out" \
  -w '%{http_code} %{url_effective}\n' "\$1" >>"$tmp/navegador-final.log" 2>&1
echo fim >>"$tmp/navegador-final.log"
SCRIPT
chmod +x "$tmp/navegador.sh"
cat >"$tmp/dados/applications/navegador-falso.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Navegador falso
Exec=$tmp/navegador.sh %u
NoDisplay=true
MimeType=x-scheme-handler/http;x-scheme-handler/https;
DESKTOP
cat >"$tmp/config/mimeapps.list" <<MIME
[Default Applications]
x-scheme-handler/http=navegador-falso.desktop
x-scheme-handler/https=navegador-falso.desktop
MIME

# Emulator on a free port; its first line names the ports.
"$BIN/kora-emulator" --memoria --semente demo --login-automatico --porta 0 >"$tmp/emulador.out" 2>"$tmp/emulador.log" &
emulador=$!
i=0
until [ -s "$tmp/emulador.out" ]; do
  i=$((i + 1))
  [ $i -gt 100 ] && falhou "o emulador não subiu"
  sleep 0.1
done
porta=$(head -n 1 "$tmp/emulador.out" | sed -n 's/.*"porta":\([0-9][0-9]*\).*/\1/p')
[ -n "$porta" ] || falhou "porta do emulador não encontrada"
origem="http://127.0.0.1:$porta"

token_antes=$(secret-tool lookup service "$ID_APP" account sessao 2>/dev/null || true)

host() {
  XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/dados" KORA_API_ORIGIN="$origem" KORA_SITE_ORIGIN="$origem" \
    timeout 60 "$BIN/kora-dudi" --invocar "$@"
}

# 1. Sign-in answers the user.
host entrar '{"provedor":"discord"}' >"$tmp/entrar.out" 2>"$tmp/entrar.log" || falhou "entrar terminou com erro"
resultado=$(tail -n 1 "$tmp/entrar.out")
case "$resultado" in
  '{"ok":{'*'"username"'*) ;;
  *) falhou "entrar não respondeu o usuário: $resultado" ;;
esac

# 2. The browser got the sign-in address, with the listener's port and a 43-char challenge.
i=0
until grep -q '^fim$' "$tmp/navegador-final.log" 2>/dev/null; do
  i=$((i + 1))
  [ $i -gt 100 ] && falhou "o navegador falso não terminou"
  sleep 0.1
done
[ "$(wc -l <"$tmp/navegador-enderecos.log")" -eq 1 ] || falhou "o navegador devia abrir um endereço só"
endereco=$(cat "$tmp/navegador-enderecos.log")
porta_app=$(printf '%s' "$endereco" |
  sed -n "s#^$origem/auth/discord/login?app_porta=\([0-9][0-9]*\)&app_desafio=[A-Za-z0-9_-]\{43\}\$#\1#p")
[ -n "$porta_app" ] || falhou "endereço de login inesperado: $endereco"
final=$(head -n 1 "$tmp/navegador-final.log")
case "$final" in
  "200 http://127.0.0.1:$porta_app/retorno?codigo="?*) ;;
  *) falhou "o navegador não voltou pro app na porta $porta_app: $final" ;;
esac
grep -q '<h1>Pronto!</h1>' "$tmp/navegador-pagina.out" || falhou "página de retorno inesperada"

# 3. The vault holds the new token.
token=$(secret-tool lookup service "$ID_APP" account sessao 2>/dev/null || true)
[ -n "$token" ] || falhou "o cofre não guardou o token"
[ "$token" != "$token_antes" ] || falhou "o token do cofre não mudou"

# 4. The next request carries it.
host api '{"metodo":"GET","caminho":"/auth/me"}' >"$tmp/api.out" 2>"$tmp/api.log" || falhou "api terminou com erro"
case "$(tail -n 1 "$tmp/api.out")" in
  '{"ok":{"status":200,'*) ;;
  *) falhou "/auth/me sem o token: $(tail -n 1 "$tmp/api.out")" ;;
esac

echo "ok: login pelo navegador na porta $porta_app"
