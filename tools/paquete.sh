#!/usr/bin/env bash
# Builds the Debian package from a built tree (`cpack -G DEB` in build/) and checks it without
# installing it: control data and contents, desktop entries, lintian, and the unpacked programs.
set -euo pipefail
cd "$(dirname "$0")/.."
construccion=${1:-build}

falla() { echo "paquete: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$construccion/CMakeCache.txt")
[ -n "$version" ] || falla "no project version in $construccion/CMakeCache.txt"
deb="$construccion/kem2018_${version}_amd64.deb"
rm -f "$construccion"/kem2018_*.deb
(cd "$construccion" && cpack -G DEB >/dev/null)
[ -f "$deb" ] || falla "cpack did not make $deb"

dpkg-deb --info "$deb"
control=$(dpkg-deb --field "$deb")
grep -qx 'Package: kem2018' <<<"$control" || falla "wrong package name"
grep -qx "Version: $version" <<<"$control" || falla "wrong version"
grep -qx 'Architecture: amd64' <<<"$control" || falla "wrong architecture"
depende=$(dpkg-deb --field "$deb" Depends)
for d in libqt6sql6-sqlite libqt6sql6-psql libqt6widgets6 libqt6serialport6 libqt6svg6 \
         libqt6printsupport6 fonts-liberation2 fonts-crosextra-carlito; do
  grep -Eq "(^|, )$d( |,|$)" <<<"$depende" || falla "Depends lacks $d: $depende"
done
# Removing the package runs nothing: users' data is never touched.
for guion in preinst postinst prerm postrm config; do
  if dpkg-deb --info "$deb" "$guion" >/dev/null 2>&1; then falla "maintainer script $guion"; fi
done

contenido=$(dpkg-deb --contents "$deb" | awk '{print $6}')
for ruta in ./opt/kem2018/Kem2018 ./opt/kem2018/Comprobe ./opt/kem2018/kemcalc \
            ./opt/kem2018/Kem2018.PDF ./opt/kem2018/CARATULA.JPG ./opt/kem2018/CrystalRPT/ \
            ./opt/kem2018/Vdk/ZnLang.VDK ./opt/kem2018/Vdk/KEMCRITE.VDK ./opt/kem2018/Vdk/ColoresV.VDK \
            ./opt/kem2018/Vdk/KEMPASS.VDK ./opt/kem2018/Vdk/KEMPASSR.VDK ./opt/kem2018/Vdk/KEMPASSW.VDK \
            ./usr/bin/kem2018 ./usr/bin/kemcalc ./usr/bin/comprobe \
            ./usr/share/applications/kem2018.desktop ./usr/share/applications/kem2018-comprobe.desktop \
            ./usr/share/icons/hicolor/scalable/apps/kem2018.svg \
            ./usr/share/icons/hicolor/scalable/apps/kem2018-comprobe.svg \
            ./usr/share/man/man1/kemcalc.1.gz ./usr/share/man/man1/kem2018.1.gz \
            ./usr/share/man/man1/comprobe.1.gz \
            ./usr/share/doc/kem2018/copyright ./usr/share/doc/kem2018/changelog.gz; do
  grep -qxF "$ruta" <<<"$contenido" || falla "$ruta is not in the package"
done

arbol=$(mktemp -d /tmp/kem-paquete.XXXXXX)
trap 'rm -rf "$arbol"' EXIT
dpkg-deb -x "$deb" "$arbol"

desktop-file-validate "$arbol"/usr/share/applications/kem2018.desktop \
  "$arbol"/usr/share/applications/kem2018-comprobe.desktop

# Every command links to a program of the package.
for orden in kem2018 kemcalc comprobe; do
  destino=$(readlink "$arbol/usr/bin/$orden")
  [[ $destino == /opt/kem2018/* && -x $arbol$destino ]] || falla "/usr/bin/$orden -> $destino"
done

# The unpacked programs answer without a display; kemcalc computes a study with the settings
# folder of the package as the build's tests expect it.
sin_pantalla=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
for p in Kem2018 Comprobe kemcalc; do
  salida=$("${sin_pantalla[@]}" "$arbol/opt/kem2018/$p" --version)
  [ "$salida" = "$p $version" ] || falla "$p --version printed: $salida"
done
# Every file the build puts into the run folder's settings folder is installed, except those the
# program itself writes there at run time.
escritos_al_usar='^(ZNDIREC|PathInit|EMPRESA|PUERTOS|ZNIMPRE|AVISOS)\.VDK$|\.lock$|\.copia$'
for archivo in "$construccion"/Kem2018/Vdk/*; do
  nombre=$(basename "$archivo")
  [[ $nombre =~ $escritos_al_usar ]] && continue
  [ -f "$arbol/opt/kem2018/Vdk/$nombre" ] || falla "Vdk/$nombre of the run folder is not in the package"
done

# Every study of the golden corpus, computed by the unpacked kemcalc as an installed copy (settings
# read from the package's Vdk/, no user folder yet), equals the build's output byte for byte.
corpus=tests/studies/corpus
usuario="$arbol/usuario"
mkdir -p "$usuario"
for estudio in "$corpus"/*.json; do
  [[ $estudio == *.salida.json ]] && continue
  nombre=$(basename "$estudio" .json)
  if [ -f "$corpus/$nombre.error.txt" ]; then
    # A study kemcalc refuses: exit 2 with the same line.
    estado=0
    "${sin_pantalla[@]}" KEM_INSTALADO=1 XDG_DATA_HOME="$usuario" "$arbol/opt/kem2018/kemcalc" \
      --criterios "$corpus/KEMCRITE.VDK" "$estudio" >/dev/null 2>"$arbol/$nombre.error.txt" || estado=$?
    [ "$estado" = 2 ] || falla "unpacked kemcalc ended $nombre with status $estado, not 2"
    cmp "$arbol/$nombre.error.txt" "$corpus/$nombre.error.txt" ||
      falla "unpacked kemcalc refuses $nombre differently"
    continue
  fi
  "${sin_pantalla[@]}" KEM_INSTALADO=1 XDG_DATA_HOME="$usuario" "$arbol/opt/kem2018/kemcalc" \
    --criterios "$corpus/KEMCRITE.VDK" "$estudio" >"$arbol/$nombre.salida.json" ||
    falla "unpacked kemcalc failed on $nombre"
  cmp "$arbol/$nombre.salida.json" "$corpus/$nombre.salida.json" ||
    falla "unpacked kemcalc computes $nombre differently"
done
zgrep -qF '\-\-version' "$arbol/usr/share/man/man1/kemcalc.1.gz" || falla "kemcalc.1 lacks --version"

lintian --fail-on error "$deb"
echo "paquete: $deb checked"
