#!/usr/bin/env bash
# Screenshots of the listing window and its viewer for the manual, under Xvfb with a window manager.
#   tools/capturas_listados.sh <output folder> [display]
set -euo pipefail
cd "$(dirname "$0")/.."
salida=$(realpath -m "${1:?output folder}")
pantalla=${2:-:83}
mkdir -p "$salida"

carpeta=$(mktemp -d)
Xvfb "$pantalla" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$carpeta"' EXIT
sleep 1
export DISPLAY=$pantalla
command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 0.5; }

capturaVentana() {
  eval "$(xdotool getactivewindow getwindowgeometry --shell)"
  import -window root -crop "$((WIDTH + 2))x$((HEIGHT + 23))+$((X - 1))+$((Y - 45))" +repage "$1"
}

cp -r build/Kem2018/. "$carpeta"
rm -f "$carpeta"/Vdk/{PathInit,ZNDIREC,EMPRESA}.VDK "$carpeta"/Vdk/Kem2018.lock "$carpeta"/Kem2018.db
printf '"Metalúrgica del Norte"\r\n' | iconv -f UTF-8 -t WINDOWS-1252 > "$carpeta/Vdk/EMPRESA.VDK"
"$carpeta/Kem2018" >/dev/null 2>&1 &
programa=$!
sleep 4.4
xdotool type --delay 40 KemEsc18
xdotool key Return
sleep 1
kill $programa
sleep 0.5
sqlite3 "$carpeta/Kem2018.db" < tools/datos-ejemplo.sql

"$carpeta/Kem2018" >/dev/null 2>&1 &
programa=$!
sleep 4.4
xdotool type --delay 40 KemEsc18
xdotool key Return
sleep 1.5
xdotool key Escape # the due-date reminders
sleep 0.5
# Instruments listing: sorted by type, only the make "Norte".
xdotool key alt+i
sleep 0.4
xdotool key l
sleep 1.2
capturaVentana "$salida/listados-ventana.png"
xdotool key alt+p
sleep 2
capturaVentana "$salida/listados-visor.png"
xdotool key Escape
sleep 0.5
xdotool search --name "Kemtrix" windowactivate --sync
sleep 0.5
# Kem studies listing.
xdotool key alt+k
sleep 0.4
xdotool key l
sleep 1.2
xdotool key alt+p
sleep 2
capturaVentana "$salida/listados-estudios.png"
xdotool key Escape
sleep 0.3
kill $programa
