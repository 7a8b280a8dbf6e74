#!/bin/sh
# Installs the build into a temporary prefix and checks what a Linux desktop
# reads: the desktop entry and the AppStream metainfo validate, the entry starts
# the installed program by its path and names the window class, the icons have
# their sizes; then removing the install leaves nothing behind.
#   sh tests/pacote/instalar.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
raiz=$(cd "$(dirname "$0")/../.." && pwd)
id=br.com.koradudi.desktop
for p in desktop-file-validate appstreamcli identify; do
  command -v "$p" >/dev/null 2>&1 || { echo "sem $p: pulado"; exit 77; }
done

tmp=$(mktemp -d /tmp/kora-instalar.XXXXXX)
manifesto="$build/install_manifest.txt"
# A developer's own `make install` is recorded in the same manifest: keep it.
[ -f "$manifesto" ] && cp -p "$manifesto" "$tmp/manifesto-anterior"
limpar() {
  if [ -f "$tmp/manifesto-anterior" ]; then cp -p "$tmp/manifesto-anterior" "$manifesto"; else rm -f "$manifesto"; fi
  rm -rf "$tmp"
}
trap limpar EXIT INT TERM
falhar() { echo "FALHOU: $*" >&2; exit 1; }

prefixo="$tmp/prefixo com espaço"
cmake --install "$build" --prefix "$prefixo" >"$tmp/instalar.log" || { cat "$tmp/instalar.log"; falhar "cmake --install"; }
entrada="$prefixo/share/applications/$id.desktop"
meta="$prefixo/share/metainfo/$id.metainfo.xml"
[ -x "$prefixo/bin/kora-dudi" ] || falhar "bin/kora-dudi não instalado"
desktop-file-validate "$entrada" || falhar "desktop-file-validate"
appstreamcli validate --no-net --explain "$meta" || falhar "appstreamcli validate"

# Exec/TryExec quote the path as the desktop entry format wants it (a space).
grep -qxF "Exec=\"$prefixo/bin/kora-dudi\"" "$entrada" || falhar "Exec: $(grep ^Exec= "$entrada")"
grep -qxF "TryExec=$prefixo/bin/kora-dudi" "$entrada" || falhar "TryExec: $(grep ^TryExec= "$entrada")"
for linha in "Name=Kora Dudi" "Icon=$id" "StartupWMClass=$id"; do
  grep -qxF "$linha" "$entrada" || falhar "falta $linha"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || falhar "launchable"
versao=$(sed -n 's/^project(kora_dudi VERSION \([0-9.]*\).*/\1/p' "$raiz/CMakeLists.txt")
grep -q "<release version=\"$versao\"" "$meta" || falhar "release $versao"
for lado in 16 24 32 48 64 128 256; do
  icone="$prefixo/share/icons/hicolor/${lado}x${lado}/apps/$id.png"
  [ "$(identify -format '%wx%h' "$icone")" = "${lado}x${lado}" ] || falhar "ícone ${lado}x${lado}"
done

cmake -DMANIFESTO="$manifesto" -P "$raiz/packaging/desinstalar.cmake" >/dev/null || falhar "desinstalar"
sobrou=$(find "$prefixo" -type f -o -type l)
[ -z "$sobrou" ] || falhar "a desinstalação deixou: $sobrou"
echo "instalar: tudo certo"
