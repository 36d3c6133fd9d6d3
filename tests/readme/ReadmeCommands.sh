#!/usr/bin/env bash
# Runs the commands the README gives, as written, from the top folder: the first look (the
# editor on a copy of the demo project, saved there with Ctrl+S), the editor on a named
# project (also from another folder), one test program built and run alone, and a fuzz
# target with its suppressions for a few seconds (sanitized build only). None may leave a
# file in the top folder or change the tests' data. KIV_BUILD_DIR names the build folder
# the test runs in; "bash tools/kiv.sh test" (which runs this) is not run again.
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
# The tests' data by content and time: a save of the same bytes counts as a change.
data_sum() { find tests/data -type f -printf '%P %T@ ' -exec md5sum {} \; | sort; }
data_before=$(data_sum)
fail=0

mapfile -t commands < <(grep -o 'bash tools/kiv\.sh [^`]*' README.md | sed 's/[[:space:]]*$//')
[ ${#commands[@]} -ge 3 ] || { echo "README: commands not found"; exit 1; }

# Starts the editor by a command and expects it up with the demo project: its window
# titled "Demo - ..." where a display and xdotool are at hand, else still running offscreen.
# Where a window is at hand, Ctrl+S is pressed in it, as a user saves what they look at
# (the tests' data must stay as it was). A second argument names a file of the scratch
# home the editor has open: it must be there, and the save must write it anew.
start_editor() {
  local dir=$1 saves=$2; shift 2
  local home="$scratch/home-$RANDOM"
  mkdir -p "$home"
  local platform=offscreen
  if [ -n "${DISPLAY:-}" ] && command -v xdotool >/dev/null; then platform=xcb; fi
  (cd "$dir" && HOME="$home" XDG_CONFIG_HOME="$home" QT_QPA_PLATFORM=$platform \
     KIV_BUILD_DIR="$build" exec "$@") >"$scratch/editor.log" 2>&1 &
  local pid=$! up=0 saved=1 wid=""
  for _ in $(seq 1 120); do
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || break
    if [ "$platform" = xcb ]; then
      wid=$(xdotool search --name '^Demo - ' 2>/dev/null | head -n 1) || true
      [ -n "$wid" ] && { up=1; break; }
    elif grep -q "Laying out\|no work to do" "$scratch/editor.log" 2>/dev/null; then
      sleep 5; kill -0 "$pid" 2>/dev/null && up=1; break
    fi
  done
  local file=""
  if [ $up = 1 ] && [ -n "$saves" ]; then
    file="$home/$saves"
    [ -f "$file" ] || { echo "FAILED: $* opened no $saves"; saved=0; file=""; }
  fi
  if [ $up = 1 ] && [ $saved = 1 ] && [ "$platform" = xcb ]; then
    # The window takes the keys once the splash has gone; the save's box ends later ones.
    local stamp=""
    [ -n "$file" ] && stamp=$(stat -c %y "$file")
    local tries=6
    [ -n "$file" ] && { saved=0; tries=40; }
    for _ in $(seq 1 $tries); do
      xdotool windowfocus --sync "$wid" >/dev/null 2>&1 || true
      xdotool key --clearmodifiers ctrl+s >/dev/null 2>&1 || true
      sleep 0.5
      if [ -n "$file" ]; then
        [ "$(stat -c %y "$file")" != "$stamp" ] && { saved=1; break; }
      fi
    done
    [ $saved = 1 ] || echo "FAILED: Ctrl+S did not save $saves"
  fi
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ $up = 1 ] && [ $saved = 1 ]; then echo "ok: $* (in $dir, $platform${saves:+, $saves saved})"; else
    echo "FAILED: $* (in $dir)"; cat "$scratch/editor.log"; fail=1; fi
}

for cmd in "${commands[@]}"; do
  # Word by word as the shell reads it, quotes included.
  eval "argv=($cmd)"
  verb=${argv[2]:-}
  case "$verb" in
    run)
      if [ ${#argv[@]} -le 3 ]; then
        # The first look: a copy of the demo in the documents folder, saved in place.
        start_editor "$top" Documents/KivEditor/Demo.kve "${argv[@]}"
        continue
      fi
      start_editor "$top" "" "${argv[@]}"
      # The same project named from another folder, relative to it.
      start_editor "$top/tests" "" bash ../tools/kiv.sh run "${argv[3]#tests/}" ;;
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
if [ "$data_before" != "$(data_sum)" ]; then
  echo "FAILED: the tests' data changed:"; diff <(echo "$data_before") <(data_sum) || true; fail=1
fi
exit $fail
