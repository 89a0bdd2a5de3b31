#!/usr/bin/env bash
# Installs what building and testing tolvane.osm needs on Debian 12, as root
# (golang-github-burntsushi-toml-dev for the TOML compliance suite it holds,
# which the simulator's tests read).
# Idempotent: when everything is already there, apt is not touched at all.
set -euo pipefail

packages=(
  cmake g++ make file
  libgtest-dev libbenchmark-dev
  clang-format clang-tidy
  clang libclang-rt-14-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  qemu-user wine32:i386
  libtomlplusplus-dev nlohmann-json3-dev libcli11-dev libboost1.81-dev
  chromium pngquant
  cmark-gfm zip unzip
  golang-github-burntsushi-toml-dev
)

installed() {
  [ "$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null)" = "install ok installed" ]
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
has_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && has_i386=1

# Lets a Windows program under Wine and qemu start processes of its own
# (tools/wine-preloader says how); after Wine, which owns the folder.
preloader=/usr/lib/wine/wine-preloader
install_preloader() {
  if [ -d "$(dirname "$preloader")" ] && ! cmp -s "$(dirname "$0")/wine-preloader" "$preloader"; then
    if [ "$(id -u)" -ne 0 ]; then
      echo "install-deps: $preloader is missing or old; run as root" >&2
      exit 1
    fi
    install -m 755 "$(dirname "$0")/wine-preloader" "$preloader"
    echo "install-deps: installed $preloader"
  fi
}

if [ "${#missing[@]}" -eq 0 ] && [ "$has_i386" -eq 1 ]; then
  install_preloader
  echo "install-deps: everything is present"
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: missing ${missing[*]:-the i386 architecture}; run as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
# Wine's 32-bit loader comes from the i386 architecture.
[ "$has_i386" -eq 1 ] || dpkg --add-architecture i386
echo "install-deps: installing ${missing[*]:-(architecture only)}"
apt-get update -q
apt-get install -y -q "${packages[@]}" </dev/null
install_preloader
