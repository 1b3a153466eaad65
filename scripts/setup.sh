#!/usr/bin/env bash
# Installs the Debian packages that are missing for one purpose, then configures and builds each
# preset named after it:
#   scripts/setup.sh run [PRESET...]    what building and running Kelvaro needs
#   scripts/setup.sh test [PRESET...]   that, and all that scripts/test and its steps use
#   scripts/setup.sh windows            that of run, and what scripts/windows needs
# Quick when nothing has changed: no reinstall, and the build is incremental. Installing needs
# root or sudo; without either it names the missing packages and stops.
set -euo pipefail

usage() {
  echo "usage: scripts/setup.sh run|test|windows [PRESET...]" >&2
  exit 2
}

# A compiler and the build tools; Qt Widgets (whose development package brings the OpenGL
# headers Qt's CMake files look for) with its X11 and Wayland platform plugins; the Japanese font
# the window asks for.
run_packages=(
  g++ cmake ninja-build
  qt6-base-dev qt6-qpa-plugins qt6-wayland
  fonts-ipafont-gothic
)
# The tests and benchmarks, the sanitizer and fuzz builds, the real-window tests on Xvfb and
# weston, the accessibility test on a private session bus, the static checks and the package
# checks; and for the run inside Debian 13, the loopback of its network namespace.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth weston xwayland
  python3 python3-xlib python3-pil
  dbus-daemon at-spi2-core python3-pyatspi
  desktop-file-utils appstream
  dpkg-dev file lintian debhelper man-db git
  clang-tidy cppcheck clang-format python3-pyflakes
  iproute2
)
# The Windows build: the mingw-w64 compilers with posix threads, Wine with its 64-bit loader, NSIS
# for the installer; Debian's source tools for Qt's source, GoogleTest's source for the rules'
# tests; Xvfb, openbox and python3-xlib for the window's tests under Wine.
windows_packages=(
  g++-mingw-w64-x86-64-posix wine wine64 nsis
  dpkg-dev xz-utils googletest python3
  xvfb xauth openbox python3-xlib
)
# Only hardening-check is used of devscripts, and mmdebstrap makes a Debian system as root;
# their many recommended packages are not used.
test_packages_without_recommends=(devscripts mmdebstrap)

[ $# -ge 1 ] || usage
case $1 in
  run)
    packages=("${run_packages[@]}")
    packages_without_recommends=()
    ;;
  test)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    packages_without_recommends=("${test_packages_without_recommends[@]}")
    ;;
  windows)
    packages=("${run_packages[@]}" "${windows_packages[@]}")
    packages_without_recommends=()
    ;;
  *) usage ;;
esac
shift

cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Those of the named packages that are not installed.
missing() {
  local package status
  for package in "$@"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = installed ] || echo "$package"
  done
}
mapfile -t missing_packages < <(missing "${packages[@]}")
mapfile -t missing_without_recommends < <(missing "${packages_without_recommends[@]}")
all_missing=("${missing_packages[@]}" "${missing_without_recommends[@]}")

if [ ${#all_missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "scripts/setup.sh: missing Debian packages: ${all_missing[*]}; installing them needs root or sudo, and this user has neither" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  # sudo clears the environment, so the front end is set behind it; another apt or dpkg run is
  # waited for rather than failed on.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
    apt-get -y -q -o DPkg::Lock::Timeout=600)
  echo "Installing: ${all_missing[*]}"
  if ! { "${apt[@]}" update &&
    { [ ${#missing_packages[@]} -eq 0 ] || "${apt[@]}" install "${missing_packages[@]}"; } &&
    { [ ${#missing_without_recommends[@]} -eq 0 ] ||
      "${apt[@]}" install --no-install-recommends "${missing_without_recommends[@]}"; }; }; then
    echo "scripts/setup.sh: could not install: ${all_missing[*]} (the reason is above)" >&2
    exit 1
  fi
fi

for preset in "$@"; do
  if [ ! -f "build/$preset/CMakeCache.txt" ]; then
    cmake --preset "$preset"
  fi
  cmake --build --preset "$preset"
done
