#!/usr/bin/env bash
# The web build proper, on Debian 13 with the packages of scripts/setup.sh's web step: Qt for
# WebAssembly into the cache folder $1 (when it is not there yet), then the page and the rules'
# tests in build/web of the current folder, the tests run under Node.js, and the page packed.
# scripts/web runs it, on this system or inside a Debian 13 system.
set -euo pipefail
cache_root=$1
repo=$PWD

say() { echo "scripts/web: $*"; }
fail() {
  echo "scripts/web: FAILED: $*" >&2
  exit 1
}

export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# emscripten uses the system libraries Debian ships built, and builds or fetches none.
export EM_FROZEN_CACHE=1
# What is built is built with no network where this system lets one cut it off: nothing that
# the builds do can download.
offline() {
  if unshare --net true 2>/dev/null; then
    unshare --net "$@"
  else
    "$@"
  fi
}
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev-tools)
emscripten=/usr/share/emscripten

# Qt's configure options, given the folders of the source and the build: static and
# single-threaded, for size; only Core, Gui, Widgets and Test; every feature that Kelvaro and
# its tests do not use cut with configure's -no-feature-X. OpenGL stays, since the wasm platform
# plugin does not compile without its headers; the third-party libraries are Qt's own copies.
# Measured on the program's WebAssembly, gzip -9: 4.16 MB with no feature cut, 3.09 MB with the
# widgets, classes and formats the window does not use cut, 2.69 MB with the rest below cut too
# (text shaping by HarfBuzz, PNG and the other image formats, settings, translation, animation,
# dialogs, tool tips and resize handles). What is left is Gui's raster engine and text layout,
# Core's metatypes and its Unicode, locale and calendar tables, FreeType and PCRE2 (which the
# wasm plugin uses), and the wasm plugin's fallback fonts, which no configure option removes.
qt_cut_features=(
  # Widgets
  itemviews treewidget listwidget tablewidget listview tableview treeview columnview
  datawidgetmapper completer fscompleter undoview textedit textbrowser syntaxhighlighter mdiarea
  dockwidget mainwindow toolbar menubar menu contextmenu statusbar statustip tabwidget tabbar
  toolbox toolbutton splitter spinbox combobox fontcombobox calendarwidget datetimeedit lineedit
  keysequenceedit filedialog colordialog fontdialog inputdialog messagebox errormessage
  progressdialog wizard dialogbuttonbox graphicsview graphicseffect splashscreen lcdnumber dial
  commandlinkbutton radiobutton checkbox groupbox buttongroup formlayout stackedwidget sizegrip
  rubberband progressbar scroller effects style-stylesheet dialog tooltip
  # Gui
  pdf textodfwriter textmarkdownreader textmarkdownwriter cssparser movie imageformat_ppm
  imageformat_xbm image_heuristic_mask image_text imageio-text-loading picture desktopservices
  systemtrayicon sessionmanager tabletevent whatsthis validator standarditemmodel
  filesystemmodel undocommand undostack undogroup raster-fp harfbuzz colornames im raster-64bit
  png imageformat_png gif jpeg
  # Core
  mimetype mimetype-database xmlstream xmlstreamreader xmlstreamwriter sortfilterproxymodel
  filesystemwatcher gestures jalalicalendar hijricalendar islamiccivilcalendar
  commandlineparser sha3-fast temporaryfile sharedmemory systemsemaphore process permissions
  ctf settings translation animation easingcurve library processenvironment filesystemiterator
  # Modules
  network sql dbus xml concurrent printsupport
  # The window is of fixed size: no handles to resize it.
  resizehandler
)
host_multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
qt_options() {
  local source=$1 build=$2
  local map="-ffile-prefix-map=$source=/usr/src/qt6-base -ffile-prefix-map=$build=."
  printf '%s\n' -platform wasm-emscripten -qt-host-path /usr -release -static -optimize-size \
    -no-feature-thread -nomake examples -nomake tests -nomake benchmarks
  printf -- '-no-feature-%s\n' "${qt_cut_features[@]}"
  printf '%s\n' -- "-DCMAKE_C_FLAGS=$map" "-DCMAKE_CXX_FLAGS=$map" \
    "-DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$host_multiarch/cmake" \
    "-DCMAKE_TOOLCHAIN_FILE=$emscripten/cmake/Modules/Platform/Emscripten.cmake"
}

qt_key() {
  {
    echo "qt6-base $qt_version"
    dpkg-query -W -f='${Package} ${Version}\n' emscripten qt6-base-dev-tools qt6-base-dev
    qt_options @SOURCE@ @BUILD@
    # It also records the hash of the wasm plugin's style element.
    cat web/style_hash.py
  } | sha256sum | cut -c 1-16
}
qt_prefix=$cache_root/$qt_version-$(qt_key)

# Qt's configure looks for an emsdk folder, which Debian has not: its file .emscripten names the
# emscripten root below it, here a link to Debian's emscripten.
make_emsdk() {
  local emsdk=$1
  mkdir -p "$emsdk/upstream"
  ln -sfn "$emscripten" "$emsdk/upstream/emscripten"
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$emsdk/.emscripten"
}

# The apt options that fetch Debian's source from the Debian archives that this system's apt
# uses, with lists and caches of their own in folder $1: the system's apt is untouched.
private_apt() {
  local folder=$1
  mkdir -p "$folder/lists/partial" "$folder/cache/archives/partial"
  # $(LABEL) and the like are apt's own placeholders, not the shell's.
  # shellcheck disable=SC2016
  apt-get indextargets --format '$(LABEL) $(REPO_URI) $(RELEASE) $(COMPONENT)' 'Target-Of: deb' \
    | awk '$1 == "Debian" || $1 == "Debian-Security" {
        print "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]", $2, $3, $4
      }' | sort -u >"$folder/sources.list"
  [ -s "$folder/sources.list" ] || fail "apt's sources name no Debian archive for qt6-base's source"
  printf '%s\n' -o "Dir::Etc::sourcelist=$folder/sources.list" -o Dir::Etc::sourceparts=/dev/null \
    -o "Dir::State::Lists=$folder/lists" -o "Dir::Cache=$folder/cache"
}

# Builds Qt for WebAssembly into $qt_prefix, in a folder beside it, renamed into place when
# complete, so that an interrupted build leaves no Qt behind that a later run would take.
build_qt() {
  local work=$cache_root/partial
  rm -rf "$work"
  mkdir -p "$work"
  local apt_options
  mapfile -t apt_options < <(private_apt "$work/apt")
  say "fetching Debian's qt6-base $qt_version source"
  apt-get "${apt_options[@]}" -q update >"$work/apt.log" 2>&1 \
    || fail "apt-get update of the source lists failed: $(tail -n 3 "$work/apt.log")"
  (cd "$work" && apt-get "${apt_options[@]}" -q source --download-only "qt6-base=$qt_version") \
    >>"$work/apt.log" 2>&1 \
    || fail "could not fetch qt6-base $qt_version's source: $(tail -n 3 "$work/apt.log")"
  dpkg-source --no-check -x "$work"/qt6-base_*.dsc "$work/source" >>"$work/apt.log" 2>&1 \
    || fail "could not unpack qt6-base's source: $(tail -n 3 "$work/apt.log")"

  make_emsdk "$work/emsdk"
  local options
  mapfile -t options < <(qt_options "$work/source" "$work/build")
  say "building Qt $qt_version for WebAssembly in $work/build ($CMAKE_BUILD_PARALLEL_LEVEL jobs)"
  SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/source/debian/changelog" -S Timestamp)
  export SOURCE_DATE_EPOCH
  mkdir "$work/build"
  (cd "$work/build" && EMSDK=$work/emsdk offline "$work/source/configure" -prefix "$qt_prefix" \
    "${options[@]}") >"$work/configure.log" 2>&1 \
    || fail "Qt's configure failed; see $work/configure.log"
  offline cmake --build "$work/build" >"$work/build.log" 2>&1 \
    || fail "Qt's build failed; see $work/build.log"
  cmake --install "$work/build" --prefix "$work/prefix" >"$work/install.log" 2>&1 \
    || fail "Qt's install failed; see $work/install.log"
  # What the page's licence notes say of Qt: Debian's record of the source's licences, the
  # licence it is shipped under, the exact source and how it was configured.
  local notes=$work/prefix/debian
  mkdir "$notes"
  cp "$work/source/debian/copyright" "$work/source/LICENSES/LGPL-3.0-only.txt" \
    "$work/source/LICENSES/GPL-3.0-only.txt" "$notes/"
  echo "$qt_version" >"$notes/source-version"
  # The wasm plugin adds one style element to the page, which the page's Content-Security-Policy
  # allows by the hash of its text, the raw string Style of qwasmcssstyle.cpp.
  python3 "$repo/web/style_hash.py" \
    "$work/source/src/plugins/platforms/wasm/qwasmcssstyle.cpp" >"$notes/wasm-style-sha256"
  qt_options SOURCE BUILD >"$notes/configure-options"
  mv -T "$work/prefix" "$qt_prefix"
  rm -rf "$work"
}

mkdir -p "$cache_root"
# One build at a time per cache; a build that was killed is redone from its start.
exec {lock}>"$cache_root/lock"
flock "$lock"
if [ -d "$qt_prefix" ]; then
  say "Qt for WebAssembly from the cache: $qt_prefix"
else
  started=$SECONDS
  build_qt
  say "built Qt for WebAssembly in $((SECONDS - started)) s: $qt_prefix"
fi
flock -u "$lock"

# Kelvaro and the rules' tests against that Qt, with the time of the newest entry in
# debian/changelog wherever a time is kept. A build folder of another Qt or another source
# folder is built afresh.
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -S Timestamp)
export SOURCE_DATE_EPOCH
export KELVARO_WEB_QT=$qt_prefix
build=build/web
if [ -f "$build/CMakeCache.txt" ] \
  && { ! grep -qF "$qt_prefix/lib/cmake/Qt6/qt.toolchain.cmake" "$build/CMakeCache.txt" \
    || ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$repo" "$build/CMakeCache.txt"; }; then
  rm -rf "$build"
fi
mkdir -p "$build"
make_emsdk "$build/emsdk"
export EMSDK=$repo/$build/emsdk
offline cmake --preset web >"$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; fail "configuring the web preset failed"; }
offline cmake --build --preset web
say "running the rules' tests under Node.js $(node --version)"
offline ctest --preset web -j "$CMAKE_BUILD_PARALLEL_LEVEL" >"$build/ctest.log" 2>&1 \
  || { cat "$build/ctest.log"; fail "the rules' tests failed under Node.js"; }
tail -n 3 "$build/ctest.log"

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=kelvaro-$version-web
python3 web/pack.py --build "$build/web" --page web/page --qt "$qt_prefix" \
  --font-copyright /usr/share/doc/fonts-ipafont-gothic/copyright \
  --emscripten-copyright /usr/share/doc/emscripten/copyright \
  --licence LICENSE --output "$build/$name"
rm -f "$build/$name.zip"
python3 windows/make_zip.py "$build/$name" "$name" "$build/$name.zip" "$SOURCE_DATE_EPOCH"
python3 web/pack.py --bare --build "$build/web" --output "$build/bench-bare"
say "made $build/$name.zip"
