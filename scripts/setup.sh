#!/usr/bin/env bash
# Installs the Debian packages that are missing for one purpose, then configures and builds each
# preset named after it:
#   scripts/setup.sh run [PRESET...]    what building and running Kelvaro needs
#   scripts/setup.sh test [PRESET...]   that, and what the build and the tests of scripts/test use
#   scripts/setup.sh step STEP...       what only the named steps of scripts/test use
#   scripts/setup.sh everything         all of these, for every step
#   scripts/setup.sh windows            that of run, and what scripts/windows needs
# Quick when nothing has changed: no reinstall, and the build is incremental. Installing needs
# root or sudo; without either it names the missing packages and stops, with exit status 1, or
# for steps 77 and a last line "SKIPPED: reason", so that the step skips.
set -euo pipefail

usage() {
  echo "usage: scripts/setup.sh run|test|windows [PRESET...] | step STEP... | everything" >&2
  exit 2
}

# A compiler and the build tools; Qt Widgets (whose development package brings the OpenGL
# headers Qt's CMake files look for) with its X11 and Wayland platform plugins, and libxcb's
# headers for the window's X11 hints; the Japanese font the window asks for.
run_packages=(
  g++ cmake ninja-build
  qt6-base-dev qt6-qpa-plugins qt6-wayland libxcb1-dev
  fonts-ipafont-gothic
)
# The tests and benchmarks, the sanitizer and fuzz builds (clang also for the static checks),
# the real-window tests on Xvfb and weston, the accessibility test on a private session bus, the
# tests of the desktop entry, metainfo and manual page; git for the tracked files.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-dev
  fonts-noto-cjk fonts-dejavu-core
  xvfb xauth weston xwayland
  python3 python3-xlib python3-pil
  dbus-daemon at-spi2-core python3-pyatspi
  desktop-file-utils appstream man-db git
)
# What only one step of scripts/test uses, by the step's name: the step asks for them itself
# (bash scripts/setup.sh step NAME), after it has found that it can run here, so that a step
# that skips asks for nothing. A new step with packages of its own adds a line here (an empty
# one if they all go in the list below).
declare -A step_packages=(
  [lint]="clang-tidy cppcheck clang-format python3-pyflakes shellcheck"
  [package-check]="dpkg-dev file lintian debhelper"
  # The loopback of the nested run's network namespace.
  [debian-release]="iproute2"
  [package-qa]=""
  # The rules' tests for i386 and arm64: Debian's cross compilers, and GoogleTest's source, built
  # with them.
  [architectures]="cmake ninja-build g++-i686-linux-gnu g++-aarch64-linux-gnu googletest"
  # The page's browser tests: what every engine's test uses (Debian's python3 runs them), then
  # each engine's own, asked for one by one so that an engine that cannot be had is skipped
  # alone. npm is asked for only where no npm came with Node.js.
  [web-test]="python3 python3-selenium python3-pil python3-xlib xvfb xauth nodejs"
  [web-chromium]="chromium chromium-driver"
  [web-firefox]="firefox-esr"
  [web-webkit]="webkit2gtk-driver"
  [web-npm]="npm"
  # The web build, on Debian 13 (scripts/web): IPA P Gothic and fontTools for the page's font,
  # brotli for its compressed files, GoogleTest's source for the rules' tests.
  [web]="python3 python3-fonttools fonts-ipafont-gothic brotli xz-utils googletest"
  [web-system]=""
)
# Those of a step's packages whose many recommended packages are not used: only hardening-check
# of devscripts, and mmdebstrap makes a Debian system as root.
declare -A step_packages_without_recommends=(
  [package-check]="devscripts"
  [debian-release]="mmdebstrap"
  # piuparts and autopkgtest, on systems that mmdebstrap makes, with uidmap for autopkgtest's
  # user namespace; git takes the snapshot of the source that autopkgtest tests.
  [package-qa]="autopkgtest piuparts mmdebstrap uidmap git"
  # qemu-user recommends qemu-user-binfmt, which would hand every foreign program on the system
  # to qemu; the tests name qemu themselves.
  [architectures]="qemu-user"
  # And emscripten with binaryen, Node.js for the rules' tests, Qt's host tools and CMake files,
  # Debian's source tools for Qt's source; on an older Debian, mmdebstrap for a Debian 13 system.
  [web]="emscripten binaryen nodejs qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev"
  [web-system]="mmdebstrap"
)
# The Windows build: the mingw-w64 compilers with posix threads, Wine with its 64-bit loader, NSIS
# for the installer; Debian's source tools for Qt's source, GoogleTest's source for the rules'
# tests; Xvfb, openbox and python3-xlib for the window's tests under Wine. They are a step's own
# as well, the Windows step of scripts/test.
windows_packages=(
  g++-mingw-w64-x86-64-posix wine wine64 nsis
  dpkg-dev xz-utils googletest python3
  xvfb xauth openbox python3-xlib
)
step_packages[windows]="${windows_packages[*]}"

[ $# -ge 1 ] || usage
purpose=$1
shift
packages=()
packages_without_recommends=()
steps=()
case $purpose in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  step)
    [ $# -ge 1 ] || usage
    steps=("$@")
    set --
    ;;
  everything)
    packages=("${run_packages[@]}" "${test_packages[@]}")
    steps=("${!step_packages[@]}")
    [ $# -eq 0 ] || usage
    ;;
  windows) packages=("${run_packages[@]}" "${windows_packages[@]}") ;;
  *) usage ;;
esac
for step in "${steps[@]}"; do
  if [ -z "${step_packages[$step]+set}" ]; then
    echo "scripts/setup.sh: no step $step; the steps are: ${!step_packages[*]}" >&2
    exit 2
  fi
  read -r -a listed <<<"${step_packages[$step]}"
  packages+=("${listed[@]}")
  read -r -a listed <<<"${step_packages_without_recommends[$step]:-}"
  packages_without_recommends+=("${listed[@]}")
done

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

# Those of the named packages that the archive has no version of to install: apt-cache policy
# names no candidate, or knows no such package at all.
without_candidate() {
  local package policy
  for package in "$@"; do
    policy=$(apt-cache policy "$package")
    [[ $policy =~ Candidate:\ [^\(] ]] || echo "$package"
  done
}

# sudo serves when this user may use it: without a password, or with one typed at a terminal.
may_sudo() {
  command -v sudo >/dev/null && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }
}

if [ ${#all_missing[@]} -gt 0 ]; then
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! may_sudo; then
      reason="missing Debian packages: ${all_missing[*]}; installing them needs root or sudo,"
      reason+=" and this user may use neither"
      if [ "$purpose" = step ]; then
        echo "SKIPPED: $reason"
        exit 77
      fi
      echo "scripts/setup.sh: $reason" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  # sudo clears the environment, so the front end is set behind it; another apt or dpkg run is
  # waited for rather than failed on.
  apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive
    apt-get -y -q -o DPkg::Lock::Timeout=600)
  echo "Installing: ${all_missing[*]}"
  if ! "${apt[@]}" update; then
    echo "scripts/setup.sh: could not read the archive's package lists (the reason is above)" >&2
    exit 1
  fi
  # A release may lack a package that others have (testing, while one is being replaced): then
  # what needs it cannot run here, and a step skips, naming it, rather than fail.
  mapfile -t unavailable < <(without_candidate "${all_missing[@]}")
  if [ ${#unavailable[@]} -gt 0 ]; then
    reason="not in this Debian release: ${unavailable[*]} (apt has no version to install)"
    if [ "$purpose" = step ]; then
      echo "SKIPPED: $reason"
      exit 77
    fi
    echo "scripts/setup.sh: $reason" >&2
    exit 1
  fi
  if ! { { [ ${#missing_packages[@]} -eq 0 ] || "${apt[@]}" install "${missing_packages[@]}"; } &&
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
