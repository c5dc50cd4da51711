#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libjsoncpp-dev libminizip-dev zlib1g-dev qtbase5-dev libcurl4-openssl-dev
  libssl-dev
  libx11-dev libxtst-dev libxrandr-dev xvfb xauth x11-utils
  libxcb1-dev trayer qttranslations5-l10n
  libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei
  python3 librsvg2-bin libjpeg-turbo-progs
  libudev-dev libusb-1.0-0-dev libsystemd-dev umockdev libumockdev-dev
  curl openssl desktop-file-utils
  gcc-multilib g++-multilib libjsoncpp25:i386
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
# the 32-bit Wintab library links Debian's i386 jsoncpp
if ! dpkg --print-foreign-architectures | grep -qx i386; then $sudo dpkg --add-architecture i386; fi
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
