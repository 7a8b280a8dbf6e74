#!/bin/sh
# Installs what the build and the tests need, skipping what is already there.
set -eu
cd "$(dirname "$0")/.."

PACOTES="cmake g++ pkg-config make git libgtest-dev libgmock-dev clang-format
libgtk-3-dev libwebkit2gtk-4.1-dev libsecret-1-dev libnotify-dev libdbusmenu-glib-dev
libcurl4-openssl-dev nlohmann-json3-dev libbrotli-dev brotli libsodium-dev libsqlite3-dev
libcpp-httplib-dev libqrencode-dev libpng-dev libssl-dev ca-certificates gnome-keyring dbus
dunst xvfb xauth xdotool imagemagick minisign libsecret-tools trayer chromium curl"
# Web-process sandbox, desktop entry and metainfo checks, packaging.
PACOTES="$PACOTES bubblewrap xdg-dbus-proxy desktop-file-utils appstream dpkg-dev"

faltam=""
for p in $PACOTES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam="$faltam $p"
done
# Node.js may come from another packaging (its npm bundled); Debian's otherwise.
command -v node >/dev/null 2>&1 || faltam="$faltam nodejs"
command -v npm >/dev/null 2>&1 || faltam="$faltam npm"
if [ -n "$faltam" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Instalando pacotes do sistema:$faltam"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=900 $faltam
  elif command -v sudo >/dev/null 2>&1; then
    echo "Instalando pacotes do sistema (sudo):$faltam"
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=900 $faltam
  else
    echo "Faltam pacotes do sistema. Como root, rode:" >&2
    echo "  apt-get install$faltam" >&2
    exit 1
  fi
fi

# npm packages from the committed lockfile, only when it changed. A checkout whose
# node_modules is a symlink shares another checkout's install: npm ci would empty
# that shared folder through the link, so it is left to its owner.
if [ -L node_modules ]; then
  :
elif [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  npm ci --no-audit --no-fund
fi
