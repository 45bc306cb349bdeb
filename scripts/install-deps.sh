#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Tessaly needs.
# Idempotent: prints nothing and changes nothing when everything is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache git clang-format
    clang libclang-rt-14-dev lld
    qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-tools-dev-tools
    qt6-documentation-tools assistant-qt6 qt6-qpa-plugins libqt6svg6
    libgl-dev libxkbcommon-dev
    libsqlite3-dev sqlite3 libzint-dev libzip-dev zipcmp zbar-tools dmtx-utils zlib1g-dev
    libcups2-dev libpng-dev fonts-liberation2 fontconfig
    desktop-file-utils shared-mime-info
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    run_as_root=()
elif command -v sudo >/dev/null 2>&1; then
    run_as_root=(sudo)
else
    echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${run_as_root[@]}" apt-get update -qq >/dev/null
"${run_as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
