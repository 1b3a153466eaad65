#!/usr/bin/env bash
# Installs the Debian packages Kelvaro needs (only those missing), then configures and builds
# each preset named on the command line; with --target NAME first, only that target of each.
# Quick when nothing has changed: no reinstall, and the build is incremental.
set -euo pipefail

target=()
if [ "${1:-}" = --target ]; then
  target=(--target "$2")
  shift 2
fi

cd "$(dirname "${BASH_SOURCE[0]}")/.."

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-ipafont-gothic fonts-noto-cjk
  xvfb xauth python3 python3-xlib
  desktop-file-utils appstream dpkg-dev file
  clang-tidy cppcheck clang-format python3-pyflakes
)

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
fi

for preset in "$@"; do
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset"
  fi
  cmake --build --preset "$preset" "${target[@]}"
done
