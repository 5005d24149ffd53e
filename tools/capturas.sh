#!/usr/bin/env bash
# Screenshots of the program's windows for the manual, taken under Xvfb with a window manager.
#   tools/capturas.sh <output folder> [language]
set -euo pipefail
cd "$(dirname "$0")/.."
salida=$(realpath -m "${1:?output folder}")
idioma=${2:-1}
mkdir -p "$salida"
pantalla=:77

carpeta=$(mktemp -d)
Xvfb $pantalla -screen 0 1024x700x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$carpeta"' EXIT
sleep 1
export DISPLAY=$pantalla
command -v openbox >/dev/null && { openbox >/dev/null 2>&1 & sleep 0.5; }

captura() { import -window root "$1.tmp.png"; convert "$1.tmp.png" -trim +repage "$1"; rm "$1.tmp.png"; }
# The active window with its frame.
capturaVentana() {
  eval "$(xdotool getactivewindow getwindowgeometry --shell)"
  # xdotool reports the client 22 pixels lower than the frame top of openbox draws it.
  import -window root -crop "$((WIDTH + 2))x$((HEIGHT + 23))+$((X - 1))+$((Y - 45))" +repage "$1"
}

# A fresh copy of the run folder; $1 = connection settings to start with (empty: first run).
prepara() {
  rm -rf "$carpeta"/*
  cp -r build/Kem2018/. "$carpeta"
  rm -f "$carpeta"/Vdk/{PathInit,ZNDIREC,EMPRESA}.VDK "$carpeta"/Vdk/Kem2018.lock "$carpeta"/Kem2018.db
  printf '"Metalúrgica del Norte"\r\n' | iconv -f UTF-8 -t WINDOWS-1252 > "$carpeta/Vdk/EMPRESA.VDK"
  sed -i "1s/^[0-9]*/$idioma/" "$carpeta/Vdk/ZnLang.VDK"
  if [ -n "${1:-}" ]; then
    printf 'x\r\n' > "$carpeta/Vdk/PathInit.VDK"
    printf '%s' "$1" > "$carpeta/Vdk/ZNDIREC.VDK"
  fi
}

# Starts the program and logs in with the write password.
entra() {
  "$carpeta/Kem2018" >/dev/null 2>&1 &
  programa=$!
  sleep "${1:-4.4}"
  xdotool type --delay 40 KemEsc18
  xdotool key Return
  sleep 0.8
}

prepara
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
# Connection settings on the local database.
xdotool key c
sleep 0.8
capturaVentana "$salida/conexion-local.png"
xdotool key Escape
kill $programa
sleep 0.5

# The lists, on the sample records.
sqlite3 "$carpeta/Kem2018.db" < tools/datos-ejemplo.sql
entra 4.4
xdotool key alt+i
sleep 0.4
xdotool key i
sleep 1.2
xdotool key --repeat 13 --delay 30 Right
sleep 0.4
capturaVentana "$salida/lista-inventario.png"
xdotool search --name "Kemtrix" windowactivate --sync 2>/dev/null || true
sleep 0.4
xdotool key alt+k
sleep 0.4
xdotool key e
sleep 1.2
xdotool key --repeat 17 --delay 30 Right
sleep 0.4
capturaVentana "$salida/lista-estudios.png"
kill $programa

# Connection settings on a server.
prepara $'SQLSERVER\r\ndb.planta.local:5432\r\nKEM2018\r\ncalidad\r\nJET4\r\n/opt/kem2018/\r\n'
entra
xdotool key alt+u
sleep 0.5
xdotool key c
sleep 0.8
capturaVentana "$salida/conexion-servidor.png"
kill $programa

# The worksheets, their charts and a printed page, drawn by the program's own windows.
prepara
build/tools/capturas_hoja "$carpeta" "$salida" tools/datos-ejemplo.sql >/dev/null
pdftoppm -r 60 -png -singlefile "$salida/impresion-3.pdf" "$salida/impresion"
pdftoppm -r 60 -png -singlefile "$salida/sesgo-impresion-3.pdf" "$salida/sesgo-impresion"
pdftoppm -r 60 -png -singlefile "$salida/sesgo-mi-impresion-3.pdf" "$salida/sesgo-mi-impresion"
pdftoppm -r 60 -png -singlefile "$salida/estab-impresion-3.pdf" "$salida/estab-impresion"
pdftoppm -r 60 -png -singlefile "$salida/cali-impresion-3.pdf" "$salida/cali-impresion"
pdftoppm -r 60 -png -singlefile "$salida/tipo1-impresion-3.pdf" "$salida/tipo1-impresion"
rm -f "$salida"/impresion-*.pdf "$salida"/sesgo-impresion-*.pdf "$salida"/sesgo-mi-impresion-*.pdf \
  "$salida"/estab-impresion-*.pdf "$salida"/cali-impresion-*.pdf "$salida"/tipo1-impresion-*.pdf

# The due-date reminders on sample instruments.
build/tools/capturas_avisos "$salida/vencimientos.png" >/dev/null

# The import windows, during and after an import of generated sources.
build/tools/capturas_importacion "$salida" >/dev/null
