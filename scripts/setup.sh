#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Idempotent: when every package is present it installs nothing and prints nothing.
# Otherwise it names the packages, then apt-get shows its progress: its
# progress bars on a terminal, a line per step elsewhere (a CI log). An
# apt-get or dpkg run of another's is waited for, up to 10 minutes. As root
# apt-get runs as it is, as another user through sudo; without sudo the
# script names the missing packages in one line and ends with status 1.
set -euo pipefail

packages=(cmake g++ pkg-config pvm pvm-dev tcl8.6-dev tk8.6-dev blt-dev tk8.6-blt2.5 xvfb
          libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxtst-dev x11-apps
          imagemagick xdotool clang-14 libclang-rt-14-dev valgrind iproute2 util-linux)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "missing packages: ${missing[*]}; install them as root (apt-get install ${missing[*]})" \
             "or with sudo (sudo apt-get install ${missing[*]})" >&2
        exit 1
    fi
    sudo=(sudo)
fi
apt=(apt-get -o DPkg::Lock::Timeout=600)
[ -t 1 ] || apt+=(-q -o Dpkg::Use-Pty=0)  # no progress bars in a log
echo "installing: ${missing[*]}"
echo "updating the package lists ..."
"${sudo[@]}" "${apt[@]}" update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
