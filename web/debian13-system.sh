#!/usr/bin/env bash
# Runs the web build (web/build.sh) in a minimal Debian 13 system, for hosts whose own emscripten
# and Qt are not the pair that works:
#   web/debian13-system.sh CACHE FOLDER
# The system is made with mmdebstrap from the Debian archives this host's apt uses, kept in
# CACHE/web-debian13/root and made afresh when a week old or when those archives change; the
# build's packages (scripts/setup.sh step web) are installed in it. FOLDER, a checkout of
# Kelvaro, is mounted in it at its own path, and Qt's cache CACHE/qt-web at /root/.cache: the
# page lands in FOLDER/build/web as on Debian 13 itself. The mounts and processes live in
# namespaces of their own, which the kernel takes down when the build ends.
set -euo pipefail
cache=$1
folder=$(realpath "$2")
cd "$(dirname "${BASH_SOURCE[0]}")/.."

say() { echo "scripts/web: $*"; }
fail() {
  echo "scripts/web: FAILED: $*" >&2
  exit 1
}
skip() {
  echo "SKIPPED: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "this host is no Debian 13, and making and entering the Debian 13" \
  "system that the web build runs in needs root"
unshare --mount --pid --fork --kill-child --mount-proc true 2>/dev/null \
  || skip "this system lets no process make the mount and PID namespaces that the Debian 13" \
    "system is entered in"
bash scripts/setup.sh step web-system

system=$cache/web-debian13
root=$system/root
# The archives come from this host's apt sources, by the labels of their Release files; awk
# reads all of apt's output, so that apt-get cannot die of SIGPIPE.
archive_uri() {
  # $(LABEL) and $(REPO_URI) are apt's own placeholders, not the shell's.
  # shellcheck disable=SC2016
  apt-get indextargets --format '$(LABEL) $(REPO_URI)' 'Target-Of: deb' \
    | awk -v label="$1" '$1 == label && !found { print $2; found = 1 }'
}
archive=$(archive_uri Debian)
security=$(archive_uri Debian-Security)
[ -n "$archive" ] || fail "this host's apt sources name no Debian archive"
sources=("deb $archive trixie main" "deb $archive trixie-updates main")
[ -z "$security" ] || sources+=("deb $security trixie-security main")
key="trixie ${sources[*]}"

mkdir -p "$system"
exec {lock}>"$system/lock"
flock "$lock"
if [ ! -f "$system/key" ] || [ "$(cat "$system/key")" != "$key" ] \
  || [ -n "$(find "$system/key" -mtime +6)" ]; then
  say "making a Debian 13 system in $root"
  started=$SECONDS
  rm -rf "$root" "$system/key"
  unshare --mount --pid --fork --kill-child --mount-proc \
    mmdebstrap --variant=minbase --include=ca-certificates --aptopt='Acquire::Retries "5"' \
    --dpkgopt=force-unsafe-io trixie "$root" "${sources[@]}" >"$system/mmdebstrap.log" 2>&1 \
    || fail "mmdebstrap could not make the system; see $system/mmdebstrap.log"
  echo "$key" >"$system/key"
  say "made the system in $((SECONDS - started)) s"
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"

mkdir -p "$cache/qt-web" "$root/root/.cache/kelvaro/qt-web" "$root$folder"
environment=(HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
  "CMAKE_BUILD_PARALLEL_LEVEL=$CMAKE_BUILD_PARALLEL_LEVEL")
[ -z "${CI:-}" ] || environment+=(CI=true)
# In there: the packages (installed with the network, and only when missing; their downloaded
# files are not kept), then the build.
# shellcheck disable=SC2016
inside='mount --bind "$2" "$1$2" && mount --bind "$3" "$1/root/.cache/kelvaro/qt-web" &&
  mount -t proc proc "$1/proc" && mount -t tmpfs tmpfs "$1/dev/shm" &&
  root=$1 folder=$2 && shift 3 &&
  chroot "$root" env -i "$@" bash -c "cd \"$folder\" && bash scripts/setup.sh step web &&
    apt-get clean && bash web/build.sh /root/.cache/kelvaro/qt-web"'
unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
  bash -c "$inside" _ "$root" "$folder" "$cache/qt-web" "${environment[@]}"
