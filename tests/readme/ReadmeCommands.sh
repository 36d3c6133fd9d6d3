#!/usr/bin/env bash
# Runs the commands the README gives, as written, from the top folder: the editor started
# on the demo project (also from another folder), one test program built and run alone,
# and a fuzz target with its suppressions for a few seconds (sanitized build only). None
# may leave a file in the top folder. KIV_BUILD_DIR names the build folder the test runs
# in; "bash tools/kiv.sh test" (which runs this) and a bare "run" are not run again.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"
build=${KIV_BUILD_DIR:?the build folder}
case "$build" in
  *-san) san=1; plain=${build%-san} ;;
  *) san=0; plain=$build ;;
esac
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
before=$(ls -A)
fail=0

mapfile -t commands < <(grep -o 'bash tools/kiv\.sh [^`]*' README.md | sed 's/[[:space:]]*$//')
[ ${#commands[@]} -ge 3 ] || { echo "README: commands not found"; exit 1; }

# Starts the editor by a command and expects it up with the demo project: its window
# titled "Demo - ..." where a display and xdotool are at hand, else still running offscreen.
start_editor() {
  local dir=$1; shift
  local home="$scratch/home-$RANDOM"
  mkdir -p "$home"
  local platform=offscreen
  if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then platform=xcb; fi
  (cd "$dir" && HOME="$home" XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=$platform \
     KIV_BUILD_DIR="$build" exec "$@") >"$scratch/editor.log" 2>&1 &
  local pid=$! up=0
  for _ in $(seq 1 120); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
    if [ "$platform" = xcb ]; then
      xdotool search --name '^Demo - ' >/dev/null 2>&1 && { up=1; break; }
    elif grep -q "Laying out\|no work to do" "$scratch/editor.log" 2>/dev/null; then
      sleep 5; kill -0 "$pid" 2>/dev/null && up=1; break
    fi
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ $up = 1 ]; then echo "ok: $* (in $dir, $platform)"; else
    echo "FAILED: $* (in $dir)"; cat "$scratch/editor.log"; fail=1; fi
}

for cmd in "${commands[@]}"; do
  # Word by word as the shell reads it, quotes included.
  eval "argv=($cmd)"
  verb=${argv[2]:-}
  case "$verb" in
    run)
      [ ${#argv[@]} -gt 3 ] || continue
      start_editor "$top" "${argv[@]}"
      # The same project named from another folder, relative to it.
      start_editor "$top/tests" bash ../tools/kiv.sh run "${argv[3]#tests/}" ;;
    test-one)
      if KIV_BUILD_DIR="$build" "${argv[@]}" >"$scratch/one.log" 2>&1 &&
         grep -Eq '\[  PASSED  \] [1-9]' "$scratch/one.log"; then
        echo "ok: $cmd"
      else
        echo "FAILED: $cmd"; tail -30 "$scratch/one.log"; fail=1
      fi ;;
    fuzz)
      if [ $san = 0 ] || [ ! -x "$build/tests/${argv[3]}" ]; then
        echo "skipped (no fuzz target in $build): $cmd"; continue
      fi
      short=("${argv[@]}")
      short[4]=5  # seconds
      if KIV_BUILD_DIR="$plain" "${short[@]}" >"$scratch/fuzz.log" 2>&1; then
        echo "ok: ${short[*]}"
      else
        echo "FAILED: ${short[*]}"; tail -30 "$scratch/fuzz.log"; fail=1
      fi ;;
  esac
done

after=$(ls -A)
if [ "$before" != "$after" ]; then
  echo "FAILED: files left in the top folder:"; diff <(echo "$before") <(echo "$after") || true; fail=1
fi
exit $fail
