#!/usr/bin/env bash
# Installs what the build needs (when missing), builds incrementally, then starts the
# editor on the bundled data ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev
  libbenchmark-dev ninja-build cmake g++ pkg-config libxlsxwriter-dev socat srecord xvfb
  xauth python3-openpyxl poppler-utils fonts-dejavu-core fonts-wqy-microhei ccache lld
  qt6-translations-l10n clang libclang-rt-14-dev)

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
    echo "usage: $0 run|test" >&2
    exit 2 ;;
esac
