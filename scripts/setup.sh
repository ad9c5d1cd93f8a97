#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: when every package is present it installs nothing and prints nothing.
set -euo pipefail

packages=(cmake g++ pkg-config pvm pvm-dev tcl8.6-dev tk8.6-dev blt-dev tk8.6-blt2.5 xvfb
          libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev x11-apps
          imagemagick xdotool clang-14 libclang-rt-14-dev valgrind)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
