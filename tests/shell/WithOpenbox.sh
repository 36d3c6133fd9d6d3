#!/bin/bash
# Runs a command on the current X display with openbox managing its windows, as on a user's
# desk: tool windows, stacking and mapping then go through a window manager.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Up when it has claimed the screen.
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
"$@"
rc=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit "$rc"
