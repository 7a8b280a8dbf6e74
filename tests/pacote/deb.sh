#!/bin/sh
# Builds the .deb from this build (cpack, no rebuild) and lists what it holds:
# the program and the desktop files under /usr, nothing from the build machine.
#   sh tests/pacote/deb.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
id=br.com.koradudi.desktop
for p in cpack dpkg-deb dpkg-shlibdeps; do
  command -v "$p" >/dev/null 2>&1 || { echo "sem $p: pulado"; exit 77; }
done
tmp=$(mktemp -d /tmp/kora-deb.XXXXXX)
manifesto="$build/install_manifest.txt"
[ -f "$manifesto" ] && cp -p "$manifesto" "$tmp/manifesto-anterior"
limpar() {
  if [ -f "$tmp/manifesto-anterior" ]; then cp -p "$tmp/manifesto-anterior" "$manifesto"; else rm -f "$manifesto"; fi
  rm -rf "$tmp"
}
trap limpar EXIT INT TERM
falhar() { echo "FALHOU: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/saida" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; falhar "cpack"; }
deb=$(ls "$tmp"/saida/*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | sort >"$tmp/arquivos"
cat >"$tmp/esperados" <<FIM
./usr/bin/kora-dudi
./usr/share/applications/$id.desktop
./usr/share/icons/hicolor/128x128/apps/$id.png
./usr/share/icons/hicolor/16x16/apps/$id.png
./usr/share/icons/hicolor/24x24/apps/$id.png
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/32x32/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/64x64/apps/$id.png
./usr/share/metainfo/$id.metainfo.xml
FIM
diff -u "$tmp/esperados" "$tmp/arquivos" || falhar "arquivos do .deb"
dpkg-deb -x "$deb" "$tmp/x"
grep -qxF "Exec=/usr/bin/kora-dudi" "$tmp/x/usr/share/applications/$id.desktop" || falhar "Exec no .deb"
campos=$(dpkg-deb -f "$deb" Package Depends)
echo "$campos" | grep -q "^Package: kora-dudi$" || falhar "Package: $campos"
# The window module inside the program is invisible to shlibdeps: its libraries
# must be declared.
for d in libgtk-3-0 libwebkit2gtk-4.1-0 libdbusmenu-glib4 bubblewrap xdg-dbus-proxy libcurl4; do
  echo "$campos" | grep -q "$d" || falhar "Depends sem $d: $campos"
done
echo "deb: tudo certo"
