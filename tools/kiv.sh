#!/usr/bin/env bash
# Installs what the build needs (when missing), builds incrementally, then starts the
# editor on the bundled data ("run") or runs every test ("test"). The plain build's tests
# run first; a failure there ends the script before the sanitized build.
set -euo pipefail
# Paths given on the command line are the caller's: made absolute before the top folder
# becomes the current one.
CALLER=$PWD
abs() { case "$1" in /*) printf '%s\n' "$1" ;; *) printf '%s\n' "$CALLER/$1" ;; esac; }
# The user's documents folder as the desktop names it (user-dirs.dirs), else ~/Documents.
documents() {
  local dirs="${XDG_CONFIG_HOME:-$HOME/.config}/user-dirs.dirs" d=""
  [ -f "$dirs" ] && d=$(sed -n 's/^XDG_DOCUMENTS_DIR="\(.*\)"$/\1/p' "$dirs" | tail -n 1)
  d=${d//\$HOME/$HOME}
  printf '%s\n' "${d:-$HOME/Documents}"
}
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev
  libbenchmark-dev ninja-build cmake g++ pkg-config libxlsxwriter-dev socat srecord xvfb
  xauth python3-openpyxl poppler-utils fonts-dejavu-core fonts-wqy-microhei ccache lld
  qt6-translations-l10n clang libclang-rt-14-dev openbox xdotool x11-utils fusefat dosfstools)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD=${KIV_BUILD_DIR:-build}
[ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja

case "${1:-run}" in
  run)
    shift || true
    args=()
    project=""
    for a in "$@"; do
      case "$a" in
        -*) args+=("$a") ;;
        *) p=$(abs "$a")
           [ -e "$p" ] || { echo "$0: no such file: $a" >&2; exit 2; }
           args+=("$p"); project=$p ;;
      esac
    done
    # The editor, its libraries, the firmware updater it starts and the program folder:
    # no tests, no benchmarks.
    cmake --build "$BUILD" --target KivEdt110 flash
    if [ -z "$project" ]; then
      # No project named: the demo, copied once into the user's documents so that saving
      # it never touches the sources; later runs open that copy as the user left it.
      demo="$(documents)/KivEditor"
      if [ ! -e "$demo/Demo.kve" ]; then
        mkdir -p "$demo"
        cp "$BUILD/bin/Demo/"Demo.* "$demo/"
        echo "The demo project was copied to $demo"
      fi
      args+=("$demo/Demo.kve")
    fi
    exec "$BUILD/bin/KivEdt110" "${args[@]}" ;;
  test-one)
    # One test program of the plain build, built first, then run with a gtest filter:
    # test-one test_shell 'PageWindows.*'
    prog=${2:?usage: $0 test-one <test program> [gtest filter]}
    filter=${3:-*}
    cmake --build "$BUILD" --target "$prog"
    KIVEDIT_HOME="$(cd "$BUILD" && pwd)/bin" exec "$BUILD/tests/$prog" --gtest_filter="$filter" ;;
  fuzz)
    # One fuzz target of the sanitized build for a while, as its test runs it, with the
    # suppressions of tests/san; findings go to build-san/fuzz-artifacts:
    # fuzz fuzz_prjfile 600 [more seed folders]
    target=${2:?usage: $0 fuzz <fuzz target> [seconds] [seed folders]}
    secs=${3:-60}
    shift; shift; shift || true
    SAN="$BUILD-san"
    [ -f "$SAN/build.ninja" ] ||
      CC=clang CXX=clang++ cmake -S . -B "$SAN" -G Ninja -DKIV_SANITIZE=ON -DKIV_FUZZ=ON
    cmake --build "$SAN" --target "$target"
    SAN=$(cd "$SAN" && pwd)
    corpus="$SAN/${target//_/-}-corpus"
    mkdir -p "$corpus" "$SAN/fuzz-artifacts" "$SAN/fuzz-home"
    seeds=()
    for a in "$@"; do seeds+=("$(abs "$a")"); done
    LSAN_OPTIONS="suppressions=$PWD/tests/san/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/tests/san/ubsan.supp" \
    XDG_CONFIG_HOME="$SAN/fuzz-home" KIVEDIT_HOME="$SAN/bin" QT_QPA_PLATFORM=offscreen \
      exec "$SAN/tests/$target" -rss_limit_mb=1024 -max_total_time="$secs" \
        -artifact_prefix="$SAN/fuzz-artifacts/" "$corpus" "${seeds[@]}" ;;
  test)
    cmake --build "$BUILD"
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    # The suite again under AddressSanitizer and UndefinedBehaviorSanitizer. With clang's
    # libFuzzer at hand the same instrumented build also holds the fuzz targets, which
    # run briefly as tests labelled "fuzz".
    SAN="$BUILD-san"
    if command -v clang++ >/dev/null 2>&1 &&
       echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
         clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
      [ -f "$SAN/build.ninja" ] ||
        CC=clang CXX=clang++ cmake -S . -B "$SAN" -G Ninja -DKIV_SANITIZE=ON -DKIV_FUZZ=ON
    else
      echo "clang with libFuzzer not found: the sanitized build has no fuzz targets"
      [ -f "$SAN/build.ninja" ] || cmake -S . -B "$SAN" -G Ninja -DKIV_SANITIZE=ON
    fi
    cmake --build "$SAN"
    ctest --test-dir "$SAN" --output-on-failure -j "$(nproc)" ;;
  *)
    echo "usage: $0 run [project] | test | test-one <program> [filter] | fuzz <target> [seconds] [seeds]" >&2
    exit 2 ;;
esac
