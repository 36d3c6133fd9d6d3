#!/usr/bin/env bash
# Installs what the build needs (when missing), builds incrementally, then starts the
# editor on the bundled data ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev
  libbenchmark-dev ninja-build cmake g++ pkg-config libxlsxwriter-dev socat srecord xvfb
  xauth python3-openpyxl poppler-utils fonts-dejavu-core fonts-wqy-microhei ccache lld
  qt6-translations-l10n)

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
    # The editor, its libraries, the firmware updater it starts and the program folder:
    # no tests, no benchmarks.
    cmake --build "$BUILD" --target KivEdt110 flash
    exec "$BUILD/bin/KivEdt110" "$@" ;;
  test)
    cmake --build "$BUILD"
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)"
    # The record readers' fuzz targets need clang's libFuzzer; run them when it is here.
    if command -v clang++ >/dev/null 2>&1 &&
       echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
         clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
      FUZZ="$BUILD-fuzz"
      [ -f "$FUZZ/build.ninja" ] ||
        CC=clang CXX=clang++ cmake -S . -B "$FUZZ" -G Ninja -DKIV_FUZZ=ON -DKIV_BUILD_BENCH=OFF
      cmake --build "$FUZZ" --target fuzz
      ctest --test-dir "$FUZZ" -L fuzz --output-on-failure -j "$(nproc)"
    else
      echo "clang with libFuzzer not found: fuzz targets skipped"
    fi ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2 ;;
esac
