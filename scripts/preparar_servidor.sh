#!/bin/sh
# Prepares the program's database on a Firebird 3 server, for an office where
# several workstations share one database:
#   1. copies the delivered database (or the one given) to the server's data
#      folder, owned by the server's system user, never over an existing file;
#   2. creates the program's database user with its password (or resets the
#      password when the user exists), through the running server as SYSDBA;
#   3. prints the KVTA.ini line that every workstation uses.
#
#   scripts/preparar_servidor.sh [--banco ARQUIVO] [--destino ARQUIVO] [--servidor HOST[/PORTA]]
#                                [--nome-rede HOST[/PORTA]] [--dono USUARIO]
#
#   --banco      database to copy; default: the delivered one of an installed
#                package (/opt/drav/KVTA/BD/DRAV.FDB) or of a build (build/banco/DRAV.FDB)
#   --destino    where the server keeps it; default /var/lib/firebird/3.0/data/DRAV.FDB
#   --servidor   how this machine reaches the server; default localhost
#   --nome-rede  how the workstations reach it; default this machine's name
#   --dono       system user the file belongs to; default firebird (when it exists)
#
# The SYSDBA password comes from ISC_PASSWORD, or from the file the Debian
# package writes (/etc/firebird/3.0/SYSDBA.password). Run it on the server,
# as root, with the firebird3.0-server service running.
set -eu

RAIZ="$(cd "$(dirname "$0")/.." && pwd)"
BANCO=""
DESTINO="/var/lib/firebird/3.0/data/DRAV.FDB"
SERVIDOR="localhost"
NOME_REDE="$(hostname)"
DONO="firebird"
USUARIO_PROGRAMA="BXEW_FARV7651"
SENHA_PROGRAMA="mzup2719"

falhar() {
    echo "preparar_servidor: $*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    [ $# -ge 2 ] || falhar "falta o valor de $1"
    case "$1" in
        --banco) BANCO="$2" ;;
        --destino) DESTINO="$2" ;;
        --servidor) SERVIDOR="$2" ;;
        --nome-rede) NOME_REDE="$2" ;;
        --dono) DONO="$2" ;;
        *) falhar "opção desconhecida: $1" ;;
    esac
    shift 2
done

if [ -z "$BANCO" ]; then
    for candidato in /opt/drav/KVTA/BD/DRAV.FDB "$RAIZ/build/banco/DRAV.FDB"; do
        if [ -f "$candidato" ]; then
            BANCO="$candidato"
            break
        fi
    done
fi
if [ -z "$BANCO" ] || [ ! -f "$BANCO" ]; then
    falhar "banco de dados de origem não encontrado (use --banco)"
fi
case "$DESTINO" in /*) ;; *) falhar "--destino precisa de um caminho absoluto" ;; esac
[ -e "$DESTINO" ] && falhar "$DESTINO já existe: o banco de um escritório nunca é substituído"
command -v isql-fb >/dev/null 2>&1 || falhar "isql-fb não encontrado (pacote firebird3.0-utils)"

if [ -z "${ISC_PASSWORD:-}" ] && [ -r /etc/firebird/3.0/SYSDBA.password ]; then
    # shellcheck disable=SC1091
    . /etc/firebird/3.0/SYSDBA.password
fi
[ -n "${ISC_PASSWORD:-}" ] || falhar "informe a senha do SYSDBA em ISC_PASSWORD"

mkdir -p "$(dirname "$DESTINO")"
cp "$BANCO" "$DESTINO"
if [ "$(id -u)" -eq 0 ] && id "$DONO" >/dev/null 2>&1; then
    chown "$DONO:$DONO" "$DESTINO"
fi
chmod 660 "$DESTINO"

# The statement runs on the copied database; the user goes to the server's
# security database.
if ! printf "CREATE OR ALTER USER %s PASSWORD '%s' USING PLUGIN Srp;\nCOMMIT;\n" \
        "$USUARIO_PROGRAMA" "$SENHA_PROGRAMA" |
        ISC_USER=SYSDBA ISC_PASSWORD="$ISC_PASSWORD" isql-fb -q -b "$SERVIDOR:$DESTINO"; then
    rm -f "$DESTINO"
    falhar "o servidor $SERVIDOR recusou a preparação (o serviço está ativo? a senha do SYSDBA confere?)"
fi

echo "Banco de dados preparado: $DESTINO"
echo "Em cada estação, no arquivo KVTA/KVTA.ini:"
echo "BANCO_DADOS=$NOME_REDE:$DESTINO"
