#!/bin/sh
# Screenshots of the main window on the fixture of the tree tests, under a
# virtual X server: the keyboard-driven steps of capturar_telas, then the real
# host `drav` started on an installation folder holding the same database.
#
#   scripts/capturar_telas.sh [build folder] [output folder]
# The build must have -DDRAV_BENCH=ON (capturar_telas is built with the benchmarks).
set -eu
BUILD=$(cd "${1:-build}" && pwd)
SAIDA=$(mkdir -p "${2:-$BUILD/capturas}" && cd "${2:-$BUILD/capturas}" && pwd)
TELA="-screen 0 1366x768x24"

xvfb-run -a -s "$TELA" "$BUILD/bin/capturar_telas" "$SAIDA"

# The host reads KVTA/KVTA.ini and KVTA/BD/DRAV.FDB beside itself.
INSTALACAO=$(mktemp -d)
trap 'rm -rf "$INSTALACAO"' EXIT
cp "$BUILD/bin/drav" "$BUILD/bin/libdravmod.so" "$INSTALACAO/"
QT_QPA_PLATFORM=offscreen "$BUILD/bin/capturar_telas" --instalacao "$INSTALACAO"
xvfb-run -a -s "$TELA" sh -c '
    "$1/drav" & PID=$!
    sleep 6
    import -window root "$2/00_drav_inicio.png"
    kill -9 $PID' sh "$INSTALACAO" "$SAIDA"
echo "$SAIDA/00_drav_inicio.png"
