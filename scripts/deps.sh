#!/usr/bin/env bash
# Installs the Debian packages Tarsel builds with, when any is missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev libqt6sql6-sqlite libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libcurl4-openssl-dev qtkeychain-qt6-dev
    libqt6sql6-psql libpq-dev postgresql python3-pyftpdlib poppler-utils
    clang-format git python3
    locales
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $sudo_cmd apt-get update
    $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal mark is a comma, so the tests can show that numbers in files read the
# same whatever language the user's system speaks.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "Could not add the de_DE.UTF-8 locale; its test will be skipped."
fi
