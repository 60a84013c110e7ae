#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need (only the missing
# ones). Works as root or through sudo.
set -euo pipefail

packages=(
    cmake ninja-build g++ g++-mingw-w64-x86-64-posix pkg-config clang-format dpkg-dev file
    qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-serialport-dev libqt6opengl6-dev
    libgl-dev qt6-qpa-plugins qt6-translations-l10n
    libeigen3-dev libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation socat poppler-utils xvfb xauth xdotool locales
    libreoffice-calc libreoffice-writer libreoffice-dev
    libqt6sql6-sqlite libqt6sql6-psql postgresql
)

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi

# Number texts must not depend on the C library's locale: the tests check that under a
# Russian locale (decimal comma), which is generated when it is missing.
ensure_russian_locale() {
    if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
        "${as_root[@]}" localedef -i ru_RU -f UTF-8 ru_RU.UTF-8 || true
    fi
}

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ ${#missing[@]} -eq 0 ]; then
    ensure_russian_locale
    exit 0
fi

echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_russian_locale
