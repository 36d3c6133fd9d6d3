#!/usr/bin/env bash
# Installs what the build needs (when missing), builds incrementally, then starts the
# editor on the bundled data ("run") or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(qt6-base-dev qt6-serialport-dev libqt6sql6-sqlite qt6-qpa-plugins libgtest-dev
  libbenchmark-dev ninja-build cmake g++ pkg-config libxlsxwriter-dev socat srecord xvfb
  xauth python3-openpyxl poppler-utils fonts-dejavu-core fonts-wqy-microhei ccache)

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
cmake --build "$BUILD"

case "${1:-run}" in
  run)
    shift || true
    exec "$BUILD/bin/KivEdt110" "$@" ;;
  test)
    ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2 ;;
esac
