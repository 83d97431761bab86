#!/bin/sh
# DRAV Eletrônica: set-up, build and run, or build and test.
#   ./setup.sh run    installs what is missing, builds (Release), lays out the
#                     installation folder and starts the program
#   ./setup.sh test   installs what is missing, builds and runs every test
#   ./setup.sh fuzz [SECONDS]  builds the fuzz targets with clang (build-fuzz)
#                     and runs each for SECONDS (60); failures land in fuzz/corpus
#   ./setup.sh testes-sanitizados
#                     the same in a second tree (build-san) built with
#                     AddressSanitizer and UndefinedBehaviorSanitizer: any
#                     finding, leaks included, fails the run
# Run as root on Debian 12 (or as a user with sudo).
set -eu

ACAO="${1:-run}"
RAIZ="$(cd "$(dirname "$0")" && pwd)"
BUILD="${DRAV_BUILD:-$RAIZ/build}"
INSTALACAO="${DRAV_INSTALACAO:-$RAIZ/instalacao}"

PACOTES="cmake ninja-build g++ pkg-config qt6-base-dev libqt6sql6-ibase
firebird3.0-server-core firebird3.0-server firebird3.0-utils firebird-dev libquazip1-qt6-dev zlib1g-dev
libzint-dev fonts-dejavu-core libgtest-dev libgmock-dev libbenchmark-dev
libssl-dev openssl xvfb xauth imagemagick poppler-utils unzip zbar-tools locales dpkg-dev
qt6-translations-l10n"

instalar_pacotes() {
    faltam=""
    for p in $PACOTES; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam="$faltam $p"
    done
    [ -z "$faltam" ] && return 0
    echo "Instalando:$faltam"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
    # shellcheck disable=SC2086
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $faltam
}

# ccache, when the machine has it, spares rebuilding what has not changed.
LANCADOR=""
command -v ccache >/dev/null 2>&1 && LANCADOR="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache"

# Both test runs use every core: each test works in its own temporary folders.
testar() {
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 600 -j "$(nproc)"
}

compilar() {
    cmake -S "$RAIZ" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDRAV_TESTS=ON $LANCADOR
    cmake --build "$BUILD" --parallel
}

# The sanitized tree: its programs carry the sanitizers' options themselves
# (tools/OpcoesSanitizador.cpp; tests/lsan.supp holds the only leaks let through).
testar_sanitizado() {
    SAN="${DRAV_BUILD_SAN:-$RAIZ/build-san}"
    cmake -S "$RAIZ" -B "$SAN" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-O1 \
        -DDRAV_TESTS=ON -DDRAV_SANITIZAR=ON $LANCADOR
    cmake --build "$SAN" --parallel
    cd "$SAN"
    # The crash jobs make their 20 kills each in the ordinary run, and the
    # ten seats press the server for 60 s; here the same code runs under the
    # sanitizers with 5 kills and 30 s.
    DRAV_QUEDAS="${DRAV_QUEDAS:-5}" DRAV_ESTRESSE_SEG="${DRAV_ESTRESSE_SEG:-30}" testar
}

# The installation folder: the host, the module, the transmission component,
# the operator simulator, KVTA/KVTA.ini, the delivered database and the scratch
# folder. A user's database is never overwritten.
montar_instalacao() {
    mkdir -p "$INSTALACAO/KVTA/BD" "$INSTALACAO/KVTA/TEMP"
    cp -f "$BUILD/bin/drav" "$BUILD/bin/libdravmod.so" "$BUILD/bin/drav-cli" \
        "$BUILD/bin/libplxkvta.so" "$BUILD/bin/drav-operadora" "$INSTALACAO/"
    [ -f "$INSTALACAO/KVTA/KVTA.ini" ] || cp "$RAIZ/app/KVTA.ini" "$INSTALACAO/KVTA/KVTA.ini"
    if [ ! -f "$INSTALACAO/KVTA/BD/DRAV.FDB" ]; then
        cp "$BUILD/banco/DRAV.FDB" "$INSTALACAO/KVTA/BD/DRAV.FDB"
        echo "Banco de dados entregue em $INSTALACAO/KVTA/BD/DRAV.FDB"
    else
        echo "Banco de dados existente mantido: $INSTALACAO/KVTA/BD/DRAV.FDB"
    fi
}

# The fuzz targets: every library instrumented (clang, libFuzzer, address and
# undefined-behaviour sanitizers), one executable per reader. Each target runs
# on its seed corpus and a working corpus kept in the build folder; an input
# that fails is saved as fuzz/corpus/<target>/falha-<hash>, which the ordinary
# tests then replay until it is fixed.
PACOTES_FUZZ="clang libclang-rt-14-dev"
fuzz() {
    segundos="${1:-60}"
    FUZZ="${DRAV_BUILD_FUZZ:-$RAIZ/build-fuzz}"
    PACOTES="$PACOTES $PACOTES_FUZZ" instalar_pacotes
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    CXX=clang++ cmake -S "$RAIZ" -B "$FUZZ" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE=-O1 -DDRAV_FUZZ=ON -DDRAV_TESTS=OFF
    cmake --build "$FUZZ" --target fuzz_todos --parallel
    for pasta in "$RAIZ"/fuzz/corpus/*/; do
        alvo="$(basename "$pasta")"
        mkdir -p "$FUZZ/corpus/$alvo"
        echo "== fuzz_$alvo ($segundos s)"
        "$FUZZ/bin/fuzz_$alvo" -max_total_time="$segundos" -print_final_stats=1 \
            -artifact_prefix="$RAIZ/fuzz/corpus/$alvo/falha-" "$FUZZ/corpus/$alvo" "$pasta" \
            >"$FUZZ/fuzz_$alvo.log" 2>&1 || echo "   falha encontrada: veja $FUZZ/fuzz_$alvo.log"
        grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb)" "$FUZZ/fuzz_$alvo.log" || true
    done
}

# The database engine needs a UTF-8 locale for paths and texts with accents.
export LANG="${LANG:-C.UTF-8}"
case "$LANG" in *UTF-8*|*utf8*) ;; *) export LANG=C.UTF-8 ;; esac

case "$ACAO" in
    run)
        instalar_pacotes
        compilar
        montar_instalacao
        echo "Iniciando $INSTALACAO/drav"
        exec "$INSTALACAO/drav"
        ;;
    test)
        instalar_pacotes
        compilar
        cd "$BUILD"
        testar
        ;;
    fuzz)
        fuzz "${2:-60}"
        ;;
    testes-sanitizados)
        instalar_pacotes
        testar_sanitizado
        ;;
    *)
        echo "uso: $0 run|test|testes-sanitizados|fuzz [SEGUNDOS]" >&2
        exit 2
        ;;
esac
