#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need; only those missing.
set -euo pipefail

paquetes=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
  libboost-math-dev mdbtools mdbtools-dev postgresql sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-crosextra-carlito
  xvfb xauth xdotool imagemagick socat poppler-utils
  dpkg-dev file lintian desktop-file-utils
)

faltan=()
for p in "${paquetes[@]}"; do
  if [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" != "install ok installed" ]; then
    faltan+=("$p")
  fi
done
[ ${#faltan[@]} -eq 0 ] && exit 0

echo "Installing: ${faltan[*]}"
como_root=()
[ "$(id -u)" -ne 0 ] && como_root=(sudo)
"${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltan[@]}"
