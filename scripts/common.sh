# Shared by scripts/run and scripts/test: install what is missing, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${SKOLE_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
    build-essential cmake ninja-build ccache pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-psql libgl-dev
    qt6-translations-l10n qt6-l10n-tools
    libsqlite3-dev libzip-dev libxlsxwriter-dev libssl-dev libicu-dev
    # The import bench's floor copies rows into PostgreSQL with libpq's COPY.
    libpq-dev
    postgresql postgresql-contrib poppler-utils
    # The tests read the program's spreadsheets back with another program's reader.
    python3-openpyxl
    # Reports ask for Arial; Liberation Sans has its metrics, so a page lays out the same on
    # every machine whatever other fonts it has (the reference dumps rely on it).
    fonts-liberation
    # The windows are drawn in DejaVu Sans (platform/ui/Programskrift), whatever the desktop
    # offers, so that forms and the window checks measure the same on every machine.
    fonts-dejavu-core
)

install_missing() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$p")
    done
    if ((${#missing[@]})); then
        echo "Installerer: ${missing[*]}"
        local sudo=()
        [[ $(id -u) -ne 0 ]] && sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

build_all() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja "$@"
    cmake --build "$BUILD"
}
