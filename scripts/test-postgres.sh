# Starts a throwaway PostgreSQL cluster for the tests and exports SKOLE_TEST_PG; stops it when
# the calling script exits. Sourced by scripts/test. Skipped when SKOLE_TEST_PG is already set
# (a server of your own) or when SKOLE_NO_POSTGRES is set. Its arguments are further server
# options ("-c name=value").

start_test_postgres() {
    [[ -n "${SKOLE_TEST_PG:-}" || -n "${SKOLE_NO_POSTGRES:-}" ]] && return 0
    local bindir
    bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)"
    if [[ -z "$bindir" ]]; then
        echo "PostgreSQL mangler: testene kjører bare mot SQLite." >&2
        return 0
    fi
    PG_TEST_DIR="$(mktemp -d /tmp/skole-pg.XXXXXX)"
    local port=$((20000 + RANDOM % 20000))
    local run=()
    if [[ $(id -u) -eq 0 ]]; then
        chown postgres "$PG_TEST_DIR"
        run=(runuser -u postgres --)
    fi
    "${run[@]}" "$bindir/initdb" -D "$PG_TEST_DIR/data" -A trust -U postgres -E UTF8 \
        --locale=C.UTF-8 > "$PG_TEST_DIR/initdb.log" 2>&1
    "${run[@]}" "$bindir/pg_ctl" -D "$PG_TEST_DIR/data" -l "$PG_TEST_DIR/server.log" -w \
        -o "-k $PG_TEST_DIR -p $port -c listen_addresses='' -c fsync=off $*" start > /dev/null
    PG_TEST_RUN=("${run[@]}")
    PG_TEST_BIN="$bindir"
    trap stop_test_postgres EXIT
    export SKOLE_TEST_PG="host=$PG_TEST_DIR port=$port user=postgres"
    echo "PostgreSQL for testene: $SKOLE_TEST_PG"
}

stop_test_postgres() {
    [[ -n "${PG_TEST_DIR:-}" ]] || return 0
    "${PG_TEST_RUN[@]}" "$PG_TEST_BIN/pg_ctl" -D "$PG_TEST_DIR/data" -m immediate stop \
        > /dev/null 2>&1 || true
    rm -rf "$PG_TEST_DIR"
}
