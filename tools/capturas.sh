#!/usr/bin/env bash
# Screenshots of the start-up windows for the manual, taken under Xvfb with a window manager.
#   tools/capturas.sh <output folder> [language]
set -euo pipefail
cd "$(dirname "$0")/.."
salida=${1:?output folder}
idioma=${2:-1}
mkdir -p "$salida"
pantalla=:77

carpeta=$(mktemp -d)
cp -r build/Kem2018/. "$carpeta"
rm -f "$carpeta"/Vdk/{PathInit,ZNDIREC,EMPRESA}.VDK "$carpeta"/Vdk/Kem2018.lock "$carpeta"/Kem2018.db
printf '"Metalúrgica del Norte"\r\n' | iconv -f UTF-8 -t WINDOWS-1252 > "$carpeta/Vdk/EMPRESA.VDK"
sed -i "1s/^[0-9]*/$idioma/" "$carpeta/Vdk/ZnLang.VDK"

Xvfb $pantalla -screen 0 1024x700x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$carpeta"' EXIT
sleep 1
export DISPLAY=$pantalla
command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 0.5; }

captura() { import -window root "$1.tmp.png"; convert "$1.tmp.png" -trim +repage "$1"; rm "$1.tmp.png"; }

"$carpeta/Kem2018" >/dev/null 2>&1 &
programa=$!
sleep 1.2
captura "$salida/caratula.png"
sleep 3.2
captura "$salida/contrasena.png"
xdotool type --delay 40 KemEsc18
xdotool key Return
sleep 0.8
xdotool key alt+u
sleep 0.6
captura "$salida/principal.png"
kill $programa
