#!/usr/bin/env python3
"""The editor in a real window, driven as a user drives it, its CPU counted per action.

Starts an X server (Xvfb) and a window manager (openbox) on a display of its own, writes
the window benchmark's project (bench_WindowBench with KIV_WINDOWBENCH_MAKE: 255 pages of
the largest model, the first 16 holding 255 objects each), starts the editor on it pinned
to one core (taskset) with an empty user folder, and drives it with xdotool:

  first visit     a click on the node of a page never opened, until the box of the full
                  page is up; then that box's closing (Enter) until the window is idle
  revisit         a click on the node of a page opened before
  select          the pointer moved onto an object of the page and a click there, each of
                  another kind than the one selected before: every kind after every other,
                  each ordered pair of kinds once per ring (16 kinds: 240 pairs); the worst
                  pairs are printed, each beside the bare window's select of the sitting. In
                  the first round the page's pixels each select repaints (what the X server
                  is asked to draw there, XDamage) are counted beside those it changes (the
                  screen before and after it)
  pointer move    the pointer moved over the page, nothing pressed
  paste           Ctrl+V of the 255 objects of another page into a page emptied by Ctrl+A
                  and Delete, until the box of the full page is up; then that box's closing
  object dialog   a double click on an object of each kind (every kind of the page but
                  shapes), until its dialog is shown and painted; then its OK (Enter) until
                  the dialog is gone and the page is quiet (per kind; the worst is printed)

With --bare, each round also shows a bare window of the toolkit (bench_WindowBench with
KIV_WINDOWBENCH_BARE, none of the editor's code) on the same core and moves the pointer
over it as over the page: a move that paints nothing, one that paints a status panel's
ground again, one that sets the panel's text; the pointer moved and a click there, as a
select does, each setting the panel's text; and a click that shows a message box, the same
one each time, until it is up, then its closing by Enter. What those cost is what any
window pays here for them, beside which the editor's are read.

The language files the editor opens from disk (inotify on the program folder's Data*.lan)
are counted by stage of each round: start-up, the first visits, the rest.

Each action comes after the editor has been idle ("idle"); revisits, selections and
pointer moves also ten in a row without waiting ("in a row", each the tenth of the row)
and after a pause of 3 seconds without input ("after pause"; what the editor does in the
pause is listed apart). The CPU of an action is that of all the editor's threads
(/proc/PID/task/*/schedstat), read when the editor is idle before and after it; the X
server's CPU beside it. Each round starts the editor anew; when two builds are given each
round runs both, each first in every other round, and the window benchmark's user
benchmarks (BM_User*) can run between the rounds, on the same core and display. Run by
hand, not by the tests: what it prints depends on the machine and its load, which it
prints too.

    python3 tools/WindowDrive.py --build build --rounds 5
    python3 tools/WindowDrive.py --build /path/before/build --build build --bench
    python3 tools/WindowDrive.py --build build --bare
    python3 tools/WindowDrive.py --build /path/before/build --build build --only-dialogs --dialogs 3

Needs Xvfb, openbox, xdotool, xwd and xprop (Debian: xvfb, openbox, xdotool, x11-apps, x11-utils).
"""
import argparse
import ctypes
import ctypes.util
import glob
import json
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

GOALS = {  # ms
    "select": 2.0,
    "revisit": 4.0,
    "first visit": 8.0,
    "first visit: box closing": 2.0,
    "paste": 8.0,
    "paste: box closing": 2.0,
    "pointer move": 0.5,
    "object dialog": 16.0,
    "object dialog: OK": 8.0,
}
# Kinds whose OK Enter does not press: Return belongs to the text that has the focus
# (the dialog is then closed by Escape, its OK not counted).
NO_ENTER_OK = {1, 5}
# Kinds whose double click opens the picture read's file dialog, not an object dialog (left
# out of the worst).
FILE_DIALOG = {5}
# The benchmark that measures the same action by the window system's entry.
BENCH_OF = {
    "select": "BM_UserSelect",
    "revisit": "BM_UserPageChoose",
    "first visit": "BM_UserPageFirstVisit/full:1",
    "first visit: box closing": "BM_UserPageFirstVisit:close/full:1",
    "paste": "BM_UserPaste",
    "paste: box closing": "BM_UserPaste:close",
}

BARE = "bare window (the toolkit alone)"

PANEL_W, PANEL_H = 240, 128  # the largest model's screen, in panel pixels
# The benchmark's page: every recorded type in turn, laid out in rows (bench/BenchPages.h).
TYPES = [1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23]
SHAPE = 17


def cell(t):
    if t in (7, 8, 14, 15):
        return 40, 24
    if t == 9:
        return 32, 32
    if t in (1, 12, 13, 18):
        return 40, 16
    return 24, 12


def page_objects(count=255):
    objs, x, y = [], 0, 0
    for i in range(count):
        t = TYPES[i % len(TYPES)]
        w, h = cell(t)
        if x + w > PANEL_W:
            x = 0
            y = (y + 8) % (PANEL_H - 8)
        objs.append((t, x, min(y, PANEL_H - h), w, h))
        x += w
    return objs


def top_at(objs, px, py):
    for o in reversed(objs):
        if o[1] <= px < o[1] + o[3] and o[2] <= py < o[2] + o[4]:
            return o
    return None


KIND_NAMES = {1: "static text", 2: "numeric display", 3: "bit picture", 4: "value-range picture",
              5: "state picture (picture read: a file dialog)", 6: "animated picture", 7: "scale", 8: "bar graph", 9: "round meter",
              12: "message", 13: "button", 14: "trend curve", 15: "X-Y curve", 16: "clock",
              18: "lamp", 19: "value-range lamp", 20: "numeric input", 22: "numeric display (2)",
              23: "numeric input (2)"}


def select_targets():
    """For each kind but shapes, the centre of its last object that lies on top there (panel
    pixels), in the order of the page's kinds: [(kind, (x, y))]."""
    objs = page_objects()
    found = {}
    for o in reversed(objs):
        c = (o[1] + o[3] // 2, o[2] + o[4] // 2)
        if o[0] != SHAPE and o[0] not in found and top_at(objs, *c) is o:
            found[o[0]] = c
    return [(t, found[t]) for t in TYPES if t in found]


def dialog_targets():
    """For each kind but shapes, a point of one of its objects that lies on top there (panel
    pixels), nearest its centre: [(kind, (x, y))]. Kinds that the centre rule of select
    finds nowhere (covered by later objects) are found here too."""
    objs = page_objects()
    found = {}
    for o in reversed(objs):
        if o[0] == SHAPE or o[0] in found:
            continue
        cx, cy = o[1] + o[3] // 2, o[2] + o[4] // 2
        spots = sorted(((x, y) for x in range(o[1] + 1, o[1] + o[3] - 1) for y in range(o[2] + 1, o[2] + o[4] - 1)),
                       key=lambda p: abs(p[0] - cx) + abs(p[1] - cy))
        for x, y in spots:
            if all(top_at(objs, x + dx, y + dy) is o for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                found[o[0]] = (x, y)
                break
    return [(t, found[t]) for t in TYPES if t in found]


def every_pair(kinds):
    """A walk over kinds that selects each kind after every other once: each ordered pair of
    different kinds once (an Euler circuit of the complete directed graph), starting and
    ending at the first kind."""
    if len(kinds) < 2:
        return list(kinds)
    left = {k: [j for j in reversed(kinds) if j != k] for k in kinds}
    stack, walk = [kinds[0]], []
    while stack:
        k = stack[-1]
        if left[k]:
            stack.append(left[k].pop())
        else:
            walk.append(stack.pop())
    return walk[::-1]


class Damage:
    """What the X server is asked to draw on the screen (XDamage on the root window, raw
    rectangles): the pixels an application repaints, whatever it paints them with."""

    class Rect(ctypes.Structure):
        _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("w", ctypes.c_ushort), ("h", ctypes.c_ushort)]

    class Notify(ctypes.Structure):
        _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                    ("display", ctypes.c_void_p), ("drawable", ctypes.c_ulong), ("damage", ctypes.c_ulong),
                    ("level", ctypes.c_int), ("more", ctypes.c_int), ("timestamp", ctypes.c_ulong)]

    def __init__(self, display):
        self.ok = False
        try:
            x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
            xd = ctypes.CDLL(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        except OSError:
            return
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        xd.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
        xd.XDamageCreate.restype = ctypes.c_ulong
        xd.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        self.x11 = x11
        self.dpy = x11.XOpenDisplay(display.encode())
        if not self.dpy:
            return
        base, err = ctypes.c_int(), ctypes.c_int()
        if not xd.XDamageQueryExtension(self.dpy, ctypes.byref(base), ctypes.byref(err)):
            return
        self.event_type = base.value  # XDamageNotify is the first of the extension's events
        xd.XDamageCreate(self.dpy, x11.XDefaultRootWindow(self.dpy), 0)  # XDamageReportRawRectangles
        x11.XSync(self.dpy, 0)
        self.ok = True
        self.take()

    def take(self):
        """The rectangles drawn since the last call: [(x, y, w, h)]."""
        if not self.ok:
            return []
        self.x11.XSync(self.dpy, 0)
        out, buf = [], ctypes.create_string_buffer(256)
        while self.x11.XPending(self.dpy):
            self.x11.XNextEvent(self.dpy, buf)
            ev = Damage.Notify.from_buffer_copy(buf)
            if ev.type == self.event_type:
                r = Damage.Rect.from_buffer_copy(buf, Damage.AREA_OFFSET)
                out.append((r.x, r.y, r.w, r.h))
        return out


# The damage event's area follows its timestamp (Time, an unsigned long).
Damage.AREA_OFFSET = Damage.Notify.timestamp.offset + ctypes.sizeof(ctypes.c_ulong)


def area_within(rects, box):
    """Pixels of box (x, y, w, h) that the rectangles cover, each pixel once."""
    bx, by, bw, bh = box
    rows = {}
    for x, y, w, h in rects:
        x0, x1 = max(x, bx), min(x + w, bx + bw)
        for yy in range(max(y, by), min(y + h, by + bh)):
            if x0 < x1:
                rows.setdefault(yy, []).append((x0, x1))
    total = 0
    for spans in rows.values():
        spans.sort()
        end = None
        for a, b in spans:
            if end is None or a > end:
                total += b - a
                end = b
            elif b > end:
                total += b - end
                end = b
    return total


def changed_within(before, after, box):
    """Pixels of box that differ between two screenshots."""
    x, y, w, h = box
    n = 0
    for yy in range(y, y + h):
        a, b = before.row(yy, x, x + w), after.row(yy, x, x + w)
        if a != b:
            bpp = before.bpp
            n += sum(1 for i in range(0, len(a), bpp) if a[i:i + 3] != b[i:i + 3])
    return n


class FileOpens:
    """Opens of the language files of a program folder, whoever opens them (inotify). Closes
    are watched too: the kernel folds an event into the same one still unread before it, so
    opens alone, one after another, would count as one."""
    IN_OPEN = 0x20
    IN_CLOSE_NOWRITE = 0x10

    def __init__(self, folder):
        self.ok, self.names = False, {}
        try:
            libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        except OSError:
            return
        self.fd = libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0:
            return
        for f in sorted(glob.glob(os.path.join(folder, "*"))):
            if re.fullmatch(r"data.*\.lan", os.path.basename(f), re.I):
                wd = libc.inotify_add_watch(self.fd, f.encode(), FileOpens.IN_OPEN | FileOpens.IN_CLOSE_NOWRITE)
                if wd >= 0:
                    self.names[wd] = os.path.basename(f)
        self.ok = bool(self.names)
        self.take()

    def take(self):
        """{file name: opens} since the last call."""
        counts = {}
        if not self.ok:
            return counts
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return counts
            i = 0
            while i + 16 <= len(data):
                wd, mask, _, length = struct.unpack_from("iIII", data, i)
                if mask & FileOpens.IN_OPEN and wd in self.names:
                    counts[self.names[wd]] = counts.get(self.names[wd], 0) + 1
                i += 16 + length


# ---- processes --------------------------------------------------------------------------

class Procs:
    def __init__(self):
        self.started = []

    def start(self, args, **kw):
        p = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kw)
        self.started.append(p)
        return p

    def stop(self, p, wait=3.0):
        if p.poll() is None:
            p.terminate()
            try:
                p.wait(wait)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
        if p in self.started:
            self.started.remove(p)

    def stop_all(self):
        for p in reversed(list(self.started)):
            self.stop(p)


_seen = {}  # pid -> {thread id: ns on the CPU when last read}


def cpu_ns(pid):
    """The CPU of all the process's threads so far; a thread that ended counts with its last
    reading."""
    seen = _seen.setdefault(pid, {})
    for f in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        try:
            with open(f) as s:
                seen[f] = int(s.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended between the listing and the read
    return sum(seen.values())


def loadavg():
    with open("/proc/loadavg") as f:
        return float(f.read().split()[0])


class Display:
    def __init__(self, procs, name, width, height):
        self.name, self.width, self.height = name, width, height
        num = name.lstrip(":")
        if os.path.exists(f"/tmp/.X{num}-lock"):
            sys.exit(f"display {name} is in use")
        self.x = procs.start(["Xvfb", name, "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp"])
        for _ in range(100):
            if os.path.exists(f"/tmp/.X11-unix/X{num}"):
                break
            time.sleep(0.05)
        time.sleep(0.3)
        self.env = dict(os.environ, DISPLAY=name)
        self.wm = procs.start(["openbox"], env=self.env)
        time.sleep(1.0)

    def xdo(self, *args):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True).stdout

    def windows(self, pid):
        out = self.xdo("search", "--onlyvisible", "--pid", pid)
        return [int(w) for w in out.split()]

    def dialog(self, w):
        out = subprocess.run(["xprop", "-id", str(w), "_NET_WM_WINDOW_TYPE"], env=self.env, capture_output=True,
                             text=True).stdout
        return "_NET_WM_WINDOW_TYPE_DIALOG" in out

    def name_of(self, w):
        return self.xdo("getwindowname", w).strip()

    def shot(self):
        data = subprocess.run(["xwd", "-root", "-silent", "-display", self.name], capture_output=True,
                              check=True).stdout
        f = [int.from_bytes(data[i:i + 4], "big") for i in range(0, 100, 4)]
        return Shot(f[4], f[5], f[12], f[11] // 8, data[f[0] + f[19] * 12:])


class Shot:
    def __init__(self, w, h, bpl, bpp, pix):
        self.w, self.h, self.bpl, self.bpp, self.pix = w, h, bpl, bpp, pix

    def rgb(self, x, y):
        i = y * self.bpl + x * self.bpp
        return self.pix[i + 2], self.pix[i + 1], self.pix[i]

    def white(self, x, y):
        return self.rgb(x, y) == (255, 255, 255)

    def row(self, y, x0, x1):
        i = y * self.bpl
        return self.pix[i + x0 * self.bpp:i + x1 * self.bpp]


# ---- the editor ----------------------------------------------------------------------------

class Editor:
    QUIET = 0.25  # s without CPU that count as idle
    EPS = 30_000  # ns of CPU allowed in the quiet time (a timer's tick)

    def __init__(self, procs, disp, build, project, cpu, home):
        self.procs, self.disp = procs, disp
        env = dict(disp.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   KIVEDIT_HOME=os.path.join(build, "bin"))
        env.pop("QT_QPA_PLATFORM", None)
        t0 = time.monotonic()
        self.p = procs.start(["taskset", "-c", str(cpu), os.path.join(build, "bin", "KivEdt110"), project],
                             env=env)
        self.pid = self.p.pid
        self.main = None
        self.startup_boxes = []
        base = os.path.splitext(os.path.basename(project))[0]
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline and self.p.poll() is None:
            self.wait_idle(min_rise=0, timeout=5)
            wins = self.disp.windows(self.pid)
            mains = [w for w in wins if self.disp.name_of(w).startswith(base + " ")]
            boxes = [w for w in wins if w not in mains and self.disp.dialog(w)]
            if boxes:
                # Boxes of the opening: named, then answered.
                self.startup_boxes.append(self.disp.xdo("getwindowname", boxes[0]).strip())
                self.disp.xdo("windowactivate", "--sync", boxes[0])
                self.disp.xdo("key", "Return")
                time.sleep(0.2)
                continue
            if mains:
                self.main = mains[0]
                break
            time.sleep(0.1)
        if not self.main:
            raise RuntimeError("the editor's main window did not come up")
        # A box bears the program's title, the main window the project's before it.
        self.title = self.disp.name_of(self.main)[len(base) + 3:]
        self.startup_ms = cpu_ns(self.pid) / 1e6
        self.startup_s = time.monotonic() - t0
        self.disp.xdo("windowmove", self.main, 0, 0)
        self.disp.xdo("windowsize", self.main, disp.width, disp.height - 48)
        self.disp.xdo("windowactivate", "--sync", self.main)
        self.wait_idle(min_rise=0)

    def close(self):
        self.procs.stop(self.p)

    def wait_idle(self, since=None, until=None, min_rise=20_000, timeout=20.0):
        """CPU once the editor has been quiet for QUIET seconds (and until() holds), having
        used at least min_rise ns since `since` (the action's events have come)."""
        start = time.monotonic()
        base = cpu_ns(self.pid) if since is None else since
        samples = []
        while True:
            now = time.monotonic()
            c = cpu_ns(self.pid)
            samples.append((now, c))
            while len(samples) > 1 and samples[1][0] <= now - self.QUIET:
                samples.pop(0)
            quiet = samples[0][0] <= now - self.QUIET and c - samples[0][1] <= self.EPS
            risen = c - base >= min_rise or now - start > 3.0
            if quiet and risen and (until is None or until()):
                return c
            if now - start > timeout or self.p.poll() is not None:
                return c
            time.sleep(0.01)

    def boxes(self):
        return [w for w in self.disp.windows(self.pid) if w != self.main and self.disp.name_of(w) == self.title]

    def dialogs(self):
        """The editor's dialog windows in sight (boxes too)."""
        return [w for w in self.disp.windows(self.pid) if w != self.main and self.disp.dialog(w)]

    # Screen places --------------------------------------------------------------------------

    def tree_nodes(self):
        """Centres of the page tree's visible rows: the root first, then page 0, 1, ..."""
        s = self.disp.shot()
        for px in range(s.w - 60, s.w - 300, -20):
            y, runs = 60, []
            while y < s.h:
                if s.white(px, y):
                    y0 = y
                    while y < s.h and s.white(px, y):
                        y += 1
                    if y - y0 >= 60:
                        runs.append((y0, y))
                        break
                y += 1
            if runs:
                break
        else:
            raise RuntimeError("the page tree was not found")
        ya, yb = runs[0]
        xl = xr = px
        while xl > 0 and s.white(xl - 1, ya + 1):
            xl -= 1
        while xr < s.w - 1 and s.white(xr + 1, ya + 1):
            xr += 1
        bands, cur = [], None
        for y in range(ya, yb):
            dark = [x for x in range(xl, xr) if sum(s.rgb(x, y)) < 3 * 150]
            if dark and cur is None:
                cur = [y, y, min(dark), max(dark)]
            elif dark:
                cur[1], cur[2], cur[3] = y, min(cur[2], min(dark)), max(cur[3], max(dark))
            elif cur is not None:
                bands.append(cur)
                cur = None
        if len(bands) < 3:
            raise RuntimeError("the page tree shows too few rows")
        centres = [(b[0] + b[1]) / 2 for b in bands]
        pitch = statistics.median(b - a for a, b in zip(centres, centres[1:]))
        x = int(statistics.median((b[2] + b[3]) / 2 for b in bands[1:]))
        rows = int((yb - centres[0]) // pitch)
        self.tree_box = (xl, ya, xr, yb)
        return [(x, int(round(centres[0] + i * pitch))) for i in range(rows)]

    def canvas(self):
        """The front page window's page (x, y, width, height): of the blocks of rows that hold
        one stretch of the page's colours (black, white and the window's grey) between the same
        two places, left of the page tree, the highest under an active (blue) title bar; the
        highest of all where no title bar is active."""
        s = self.disp.shot()
        right = self.tree_box[0] if hasattr(self, "tree_box") else s.w
        page = {0, 255, *range(225, 251)}  # the greys of windows, not of frames
        # Page windows side by side each have their stretch in a row.
        blocks, runs = [], {}  # stretch (x0, x1): [first row, stretch, last row]
        for y in range(40, s.h):
            row = s.row(y, 0, right)
            ok = bytes(1 if p == q == r and p in page else 0
                       for p, q, r in zip(row[2::s.bpp], row[1::s.bpp], row[0::s.bpp]))
            segs = {(m.start(), m.end()) for m in re.finditer(b"\x01{%d,}" % PANEL_W, ok)}
            for seg in list(runs):
                if seg not in segs:
                    blocks.append(runs.pop(seg))
            for seg in segs:
                if seg in runs:
                    runs[seg][2] = y
                else:
                    runs[seg] = [y, seg, y]
        blocks += runs.values()
        blocks = [b for b in blocks if b[2] - b[0] >= PANEL_H // 2]
        if not blocks:
            raise RuntimeError("no page in sight")

        def active(b):
            (x0, x1), top = b[1], b[0]
            for y in range(max(0, top - 30), top):
                blue = sum(1 for x in range(x0, x1, 4)
                           if (lambda r, g, bl: bl > 150 and bl > r + 60)(*s.rgb(x, y)))
                if blue * 4 > (x1 - x0) // 2:
                    return True
            return False

        best = max(blocks, key=lambda b: (active(b), b[2] - b[0]))
        (x0, x1), y0, y1 = best[1], best[0], best[2] + 1
        return x0, y0, x1 - x0, y1 - y0


class BareWindow:
    """The toolkit's bare window of the window benchmark, pinned to the editor's core."""
    KINDS = ("none", "fill", "text", "box")
    QUIET, EPS = Editor.QUIET, Editor.EPS
    wait_idle = Editor.wait_idle

    def __init__(self, procs, disp, build, kind, cpu, home):
        self.procs, self.disp = procs, disp
        env = dict(disp.env, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   KIV_WINDOWBENCH_BARE=kind, KIVEDIT_HOME=os.path.join(build, "bin"))
        env.pop("QT_QPA_PLATFORM", None)
        self.p = procs.start(["taskset", "-c", str(cpu), os.path.join(build, "bench", "bench_WindowBench")], env=env)
        self.pid = self.p.pid
        deadline = time.monotonic() + 30
        self.main = None
        while time.monotonic() < deadline and self.p.poll() is None and not self.main:
            self.wait_idle(min_rise=0, timeout=5)
            wins = [w for w in disp.windows(self.pid) if disp.name_of(w) == "Bare window: " + kind]
            self.main = wins[0] if wins else None
        if not self.main:
            raise RuntimeError("the bare window did not come up")
        disp.xdo("windowmove", self.main, 0, 0)
        disp.xdo("windowactivate", "--sync", self.main)
        self.wait_idle(min_rise=0)

    def boxes(self):
        return [w for w in self.disp.windows(self.pid) if self.disp.name_of(w) == "Bare box"]

    def close(self):
        self.procs.stop(self.p)


# ---- measuring -----------------------------------------------------------------------------

class Sitting:
    def __init__(self, args):
        self.args = args
        self.procs = Procs()
        self.samples = {}  # (build, mode, action) -> [[per round values]]
        self.pauses = {}   # (build, action) -> [ms of CPU in the pause]
        self.xcpu = {}     # (build, mode, action) -> [ms]
        self.bench = {}    # (build, benchmark) -> [ms]
        self.pairs = {}    # (build, kind before, kind selected) -> [ms of the select]
        self.paint = {}    # (build, kind before, kind selected) -> (page pixels repainted, changed)
        self.lans = {}     # (build, stage of the round) -> [language files opened, per round]
        self.lan_files = {}  # (build, stage) -> {file: opens over all rounds}
        self.dlgs = {}     # (build, kind, "open" or "OK") -> [ms]
        self.loads = []
        self.notes = []

    def put(self, build, mode, action, ms, xms):
        self.samples.setdefault((build, mode, action), [[] for _ in range(self.args.rounds)])
        self.samples[(build, mode, action)][self.round].append(ms)
        self.xcpu.setdefault((build, mode, action), []).append(xms)

    def xserver(self):
        return cpu_ns(self.disp.x.pid)

    def act(self, ed, build, action, send, until=None, mode="idle", min_rise=20_000):
        """One action after idle (or after a pause): its CPU until idle (and until())."""
        c0 = ed.wait_idle(min_rise=0)
        if mode == "after pause":
            time.sleep(3.0)
            c1 = ed.wait_idle(min_rise=0)
            self.pauses.setdefault((build, action), []).append((c1 - c0) / 1e6)
            c0 = c1
        x0 = self.xserver()
        send()
        c1 = ed.wait_idle(since=c0, until=until, min_rise=min_rise)
        ms = (c1 - c0) / 1e6
        self.put(build, mode, action, ms, (self.xserver() - x0) / 1e6)
        return ms

    def in_a_row(self, ed, build, action, sends):
        c0 = ed.wait_idle(min_rise=0)
        x0 = self.xserver()
        for send in sends:
            send()
        c1 = ed.wait_idle(since=c0)
        n = len(sends)
        self.put(build, "in a row", action, (c1 - c0) / 1e6 / n, (self.xserver() - x0) / 1e6 / n)

    def round_of(self, r, build):
        a = self.args
        d = self.disp
        home = tempfile.mkdtemp(prefix="home", dir=self.tmp)
        opens = FileOpens(os.path.join(build, "bin"))
        ed = Editor(self.procs, d, build, self.project, a.cpu, home)
        try:
            self.lan_opens(build, "start-up", opens)
            if ed.startup_boxes:
                self.notes.append(f"{build}: round {r + 1}: boxes at the opening: {ed.startup_boxes}")
            self.put(build, "start", "start-up until idle", ed.startup_ms, 0)
            nodes = ed.tree_nodes()
            pages = nodes[1:]
            if len(pages) < 4:
                raise RuntimeError(f"the page tree shows {len(pages)} pages")
            if a.only_dialogs:
                x0, y0, w, h = ed.canvas()
                zoom = max(1, w // PANEL_W)
                self.dialog_round(ed, build, r, [(t, (x0 + cx * zoom + zoom // 2, y0 + cy * zoom + zoom // 2))
                                                 for t, (cx, cy) in dialog_targets()])
                return
            box_up = lambda: bool(ed.boxes())  # noqa: E731
            box_gone = lambda: not ed.boxes()  # noqa: E731

            def click(x, y):
                return lambda: d.xdo("mousemove", x, y, "click", 1)

            def close_box(action):
                if not ed.boxes():
                    self.notes.append(f"{build}: round {r + 1}: {action}: no box came")
                    return
                self.act(ed, build, action + ": box closing", lambda: d.xdo("key", "Return"), until=box_gone)

            # First visits: page 0 is open since the start.
            last = min(len(pages) - 1, a.first_visits)
            for p in range(1, last + 1):
                self.act(ed, build, "first visit", click(*pages[p]), until=box_up)
                close_box("first visit")
            self.lan_opens(build, f"{last} first visits", opens)
            visited = list(range(0, last + 1))
            # Revisits: each to another page than the one shown.
            ring = [visited[i % len(visited)] for i in range(a.actions + 2)]
            cur = last
            for p in ring[:a.actions]:
                if p == cur:
                    continue
                self.act(ed, build, "revisit", click(*pages[p]))
                cur = p
            self.in_a_row(ed, build, "revisit", [click(*pages[p]) for p in ring[:a.actions]])
            cur = ring[a.actions - 1]
            for p in ring[:a.pauses + 1]:
                if p == cur:
                    continue
                self.act(ed, build, "revisit", click(*pages[p]), mode="after pause")
                cur = p

            # Pointer moves over a page where nothing was clicked.
            target = visited[-1] if cur != visited[-1] else visited[-2]
            self.act(ed, build, "revisit", click(*pages[target]))
            x0, y0, w, h = ed.canvas()
            zoom = max(1, w // PANEL_W)
            spots = [(x0 + int(w * fx), y0 + int(h * fy)) for fx, fy in
                     ((0.30, 0.40), (0.34, 0.42), (0.38, 0.44), (0.42, 0.46), (0.46, 0.48), (0.50, 0.50))]
            moves = [spots[i % len(spots)] for i in range(a.actions * 2)]
            for x, y in moves:
                self.act(ed, build, "pointer move", lambda x=x, y=y: d.xdo("mousemove", x, y))
            self.in_a_row(ed, build, "pointer move", [lambda x=x, y=y: d.xdo("mousemove", x, y) for x, y in moves])
            for x, y in moves[:a.pauses]:
                self.act(ed, build, "pointer move", lambda x=x, y=y: d.xdo("mousemove", x, y), mode="after pause")

            if a.dialogs:
                self.dialog_round(ed, build, r, [(t, (x0 + cx * zoom + zoom // 2, y0 + cy * zoom + zoom // 2))
                                                 for t, (cx, cy) in dialog_targets()])

            # Selections on that page, each of another kind than the one before: every kind
            # after every other (each ordered pair of kinds once per ring). A first click
            # brings the focus from the tree.
            kinds = [(t, (x0 + cx * zoom, y0 + cy * zoom)) for t, (cx, cy) in select_targets()]
            at_of = dict(kinds)
            walk = every_pair([t for t, _ in kinds])
            ring = [(t, at_of[t]) for t in walk[:-1]]
            click(*kinds[-1][1])()
            prev = kinds[-1][0]
            # A kind's first select reads its inspector rows and draws looks not seen before:
            # measured apart, in one pass back to the first kind, so each pair's median is of
            # selects a user repeats.
            for t, at in kinds[::-1][1:]:
                self.act(ed, build, "select, a kind's first", click(*at))
                prev = t
            # In the first round, what each select paints on the page beside what it changes
            # there (the screen before and after it), on the first ring.
            box = (x0, y0, w, h)
            paint = r == 0 and self.damage.ok
            shot = d.shot() if paint else None
            for i, (t, at) in enumerate([(t, at_of[t]) for t in walk[1:]] * a.rings):
                if t == prev:
                    continue
                if paint and i < len(walk) - 1:
                    self.damage.take()
                ms = self.act(ed, build, "select", click(*at))
                self.pairs.setdefault((build, prev, t), []).append(ms)
                if paint and i < len(walk) - 1:
                    repainted = area_within(self.damage.take(), box)
                    after = d.shot()
                    self.paint[(build, prev, t)] = (repainted, changed_within(shot, after, box))
                    shot = after
                prev = t
            clicks = [click(*ring[i % len(ring)][1]) for i in range(a.actions)]
            self.in_a_row(ed, build, "select", clicks)
            prev = ring[(a.actions - 1) % len(ring)][0]
            for i in range(a.pauses):
                t, at = ring[(a.actions + i) % len(ring)]
                if t == prev:
                    continue
                self.act(ed, build, "select", click(*at), mode="after pause")
                prev = t

            # Paste: the objects of page 1 copied, page 2 emptied and filled again.
            self.act(ed, build, "revisit", click(*pages[1]))
            x0, y0, w, h = ed.canvas()
            spot = (x0 + 2, y0 + 2)
            for keys in ([], ["ctrl+a"], ["ctrl+c"]):
                if keys:
                    d.xdo("key", *keys)
                else:
                    click(*spot)()
                ed.wait_idle(min_rise=0)
            self.act(ed, build, "revisit", click(*pages[2]))
            x0, y0, w, h = ed.canvas()
            spot = (x0 + 2, y0 + 2)
            for _ in range(a.pastes):
                click(*spot)()
                for keys in ("ctrl+a", "Delete"):
                    ed.wait_idle(min_rise=0)
                    d.xdo("key", keys)
                ed.wait_idle(min_rise=0)
                if ed.boxes():
                    self.notes.append(f"{build}: round {r + 1}: a box came at the emptying")
                    d.xdo("key", "Return")
                    ed.wait_idle(until=box_gone)
                self.act(ed, build, "paste", lambda: d.xdo("key", "ctrl+v"), until=box_up)
                close_box("paste")
            self.lan_opens(build, "the rest of the round", opens)
        finally:
            ed.close()
            shutil.rmtree(home, ignore_errors=True)

    def lan_opens(self, build, stage, opens):
        """The language files opened since the last look, by stage of the round."""
        if opens.ok:
            got = opens.take()
            self.lans.setdefault((build, stage), []).append(sum(got.values()))
            self.lan_files.setdefault((build, stage), {})
            for f, n in got.items():
                self.lan_files[(build, stage)][f] = self.lan_files[(build, stage)].get(f, 0) + n

    def dialog_round(self, ed, build, r, kinds):
        """Each kind's object dialog opened by a double click and closed by its OK (Enter),
        a.dialogs times per kind; the page stays as it was (the values are kept)."""
        d = self.disp
        up = lambda: bool(ed.dialogs())  # noqa: E731
        gone = lambda: not ed.dialogs()  # noqa: E731
        # A click first, so the double click's first press selects nothing new.
        for t, at in kinds:
            d.xdo("mousemove", *at, "click", 1)
            ed.wait_idle(min_rise=0)
            for _ in range(self.args.dialogs):
                ms = self.act(ed, build, "object dialog", lambda at=at: d.xdo("mousemove", *at, "click",
                                                                               "--repeat", 2, "--delay", 40, 1),
                              until=up)
                if not ed.dialogs():
                    self.notes.append(f"{build}: round {r + 1}: {KIND_NAMES.get(t, t)}: no dialog came")
                    continue
                self.dlgs.setdefault((build, t, "open"), []).append(ms)
                if t in NO_ENTER_OK:
                    d.xdo("key", "Escape")
                    ed.wait_idle(min_rise=0, until=gone)
                    continue
                ms = self.act(ed, build, "object dialog: OK", lambda: d.xdo("key", "Return"), until=gone)
                if ed.dialogs():
                    self.samples[(build, "idle", "object dialog: OK")][self.round].pop()
                    self.xcpu[(build, "idle", "object dialog: OK")].pop()
                    self.notes.append(f"{build}: round {r + 1}: {KIND_NAMES.get(t, t)}: Enter left the dialog "
                                      "open; closed by Escape")
                    d.xdo("key", "Escape")
                    ed.wait_idle(min_rise=0, until=gone)
                    continue
                self.dlgs.setdefault((build, t, "OK"), []).append(ms)

    def bare_round(self, build):
        """Pointer moves over the toolkit's bare window after idle, and a box shown and closed."""
        d = self.disp
        # Over its page, below the title bar and left of nothing else.
        spots = [(200 + 23 * i, 200 + 11 * i) for i in range(6)]
        for kind in BareWindow.KINDS:
            home = tempfile.mkdtemp(prefix="home", dir=self.tmp)
            w = BareWindow(self.procs, d, build, kind, self.args.cpu, home)
            try:
                d.xdo("mousemove", *spots[-1])
                w.wait_idle(min_rise=0)
                if kind != "box":
                    for i in range(self.args.actions * 2):
                        self.act(w, BARE, "pointer move, bare window: " + kind,
                                 lambda at=spots[i % len(spots)]: d.xdo("mousemove", *at))
                    if kind == "text":
                        for i in range(self.args.actions * 2):
                            self.act(w, BARE, "select, bare window: text",
                                     lambda at=spots[i % len(spots)]: d.xdo("mousemove", *at, "click", 1))
                    continue
                box_up = lambda: bool(w.boxes())  # noqa: E731
                box_gone = lambda: not w.boxes()  # noqa: E731
                for _ in range(self.args.first_visits):
                    self.act(w, BARE, "box, bare window: until up", lambda: d.xdo("click", 1), until=box_up)
                    self.act(w, BARE, "box, bare window: closing", lambda: d.xdo("key", "Return"), until=box_gone)
            finally:
                w.close()
                shutil.rmtree(home, ignore_errors=True)

    def run_bench(self, build):
        exe = os.path.join(build, "bench", "bench_WindowBench")
        out = subprocess.run(["taskset", "-c", str(self.args.cpu), exe, "--benchmark_filter=BM_User",
                              "--benchmark_format=json"], env=dict(self.disp.env, KIVEDIT_HOME=os.path.join(build, "bin")),
                             capture_output=True, text=True)
        try:
            data = json.loads(out.stdout)
        except json.JSONDecodeError:
            self.notes.append(f"{build}: the benchmark run gave no results ({out.returncode})")
            return
        for b in data.get("benchmarks", []):
            name = re.sub(r"/(iterations:\d+|process_time|real_time)", "", b["name"])
            if b.get("error_occurred"):
                self.notes.append(f"{build}: {name}: {b.get('error_message')}")
                continue
            scale = {"ms": 1.0, "us": 1e-3, "ns": 1e-6, "s": 1e3}[b.get("time_unit", "ms")]
            self.bench.setdefault((build, name), []).append(b["cpu_time"] * scale)

    def run(self):
        a = self.args
        self.tmp = tempfile.mkdtemp(prefix="windowdrive")
        try:
            self.disp = Display(self.procs, a.display, 1366, 768)
            self.damage = Damage(a.display)
            if not self.damage.ok:
                self.notes.append("no XDamage: the page's repainted pixels are not measured")
            self.project = os.path.join(self.tmp, "WindowBench.kve")
            maker = a.project_from or a.build[-1]
            env = dict(os.environ, KIV_WINDOWBENCH_MAKE=self.project, KIVEDIT_HOME=os.path.join(maker, "bin"))
            env.pop("DISPLAY", None)
            made = subprocess.run([os.path.join(maker, "bench", "bench_WindowBench")], env=env,
                                  capture_output=True, text=True)
            if made.returncode != 0 or not os.path.isfile(self.project):
                sys.exit("the project was not written:\n" + made.stderr)
            for r in range(a.rounds):
                # The editor started second in a round pays about a tenth more CPU than the
                # first, whichever build it is: each build goes first in every other round.
                for build in (a.build if r % 2 == 0 else a.build[::-1]):
                    self.round = r
                    self.loads.append(loadavg())
                    print(f"round {r + 1}/{a.rounds}: {build} (load {self.loads[-1]:.2f})", file=sys.stderr)
                    self.round_of(r, build)
                    if a.bench:
                        self.loads.append(loadavg())
                        print(f"  benchmarks of {build}", file=sys.stderr)
                        self.run_bench(build)
                if a.bare:
                    self.round = r
                    print("  the bare window", file=sys.stderr)
                    self.bare_round(a.build[-1])
            self.loads.append(loadavg())
        finally:
            self.procs.stop_all()
            shutil.rmtree(self.tmp, ignore_errors=True)
        self.report()

    def report(self):
        a = self.args
        print(f"load average (1 min) during the sitting: {min(self.loads):.2f}-{max(self.loads):.2f}; "
              f"editor on core {a.cpu}; {a.rounds} rounds; CPU in ms")
        for build in a.build + ([BARE] if a.bare else []):
            print(f"\n== {build}")
            print(f"{'action':34} {'mode':10} {'median':>7} {'range':>15} {'n':>4} {'<=goal':>7} {'goal':>5}"
                  f" {'X srv':>6} {'bench':>15} {'ratio':>6}")
            for (b, mode, action), rounds in sorted(self.samples.items(), key=lambda k: (k[0][2], k[0][1])):
                if b != build:
                    continue
                values = [v for rv in rounds for v in rv]
                if not values:
                    continue
                med = statistics.median(statistics.median(rv) for rv in rounds if rv)
                goal = GOALS.get(action)
                met = f"{sum(v <= goal for v in values)}/{len(values)}" if goal and mode == "idle" else ""
                xs = statistics.median(self.xcpu[(b, mode, action)])
                bench, ratio = "", ""
                marks = self.bench.get((build, BENCH_OF.get(action, "")))
                if marks and mode == "idle":
                    bench = f"{min(marks):.2f}-{max(marks):.2f}"
                    ratio = f"{med / statistics.median(marks):.2f}"
                print(f"{action:34} {mode:10} {med:7.2f} {min(values):7.2f}-{max(values):<7.2f} {len(values):4} "
                      f"{met:>7} {goal if goal else '':>5} {xs:6.2f} {bench:>15} {ratio:>6}")
            pairs = {(k0, k1): statistics.median(v) for (b, k0, k1), v in self.pairs.items() if b == build}
            if pairs:
                over = sum(m > GOALS["select"] for m in pairs.values())
                bare = [v for rv in self.samples.get((BARE, "idle", "select, bare window: text"), []) for v in rv]
                bare_med = statistics.median(bare) if bare else None
                print(f"  select, ordered pairs of different kinds: {len(pairs)}, {over} over the goal by their median"
                      + (f"; the bare window's select of this sitting: median {bare_med:.2f}" if bare_med else ""))
                print(f"  the worst pairs (median, range, n{', over the bare select' if bare_med else ''}"
                      f"{', page pixels repainted / changed' if self.paint else ''}):")
                for (k0, k1), m in sorted(pairs.items(), key=lambda kv: -kv[1])[:10]:
                    v = self.pairs[(build, k0, k1)]
                    vs = f"  x{m / bare_med:.2f} (+{m - bare_med:.2f})" if bare_med else ""
                    px = self.paint.get((build, k0, k1))
                    pxs = f"  {px[0]} / {px[1]}" if px else ""
                    print(f"    {KIND_NAMES.get(k0, k0)[:24]:24} -> {KIND_NAMES.get(k1, k1)[:24]:24} {m:6.2f} "
                          f"{min(v):6.2f}-{max(v):<6.2f} {len(v):3}{vs}{pxs}")
            paints = [v for (b, _, _), v in self.paint.items() if b == build]
            if paints:
                rep = statistics.median(p[0] for p in paints)
                chg = statistics.median(p[1] for p in paints)
                within = sum(p[0] <= 2 * p[1] for p in paints)
                print(f"  select, page pixels over {len(paints)} pairs (first round): repainted median {rep:.0f} "
                      f"({min(p[0] for p in paints)}-{max(p[0] for p in paints)}), changed median {chg:.0f} "
                      f"({min(p[1] for p in paints)}-{max(p[1] for p in paints)}); repainted within twice the "
                      f"changed: {within}/{len(paints)}")
            for (b, stage), v in self.lans.items():
                if b == build:
                    files = ", ".join(f"{f} {n}" for f, n in sorted(self.lan_files.get((b, stage), {}).items()))
                    print(f"  language files opened from disk, {stage}: per round {v}" + (f" ({files})" if files else ""))
            kinds = sorted({k for (b, k, _) in self.dlgs if b == build}, key=TYPES.index)
            if kinds:
                print("  object dialogs per kind (median, range, n):")
                worst = {}
                for k in kinds:
                    cols = []
                    for what in ("open", "OK"):
                        v = self.dlgs.get((build, k, what), [])
                        if v:
                            m = statistics.median(v)
                            if k not in FILE_DIALOG:
                                worst[what] = max(worst.get(what, (0, None)), (m, k))
                            cols.append(f"{what} {m:6.2f} {min(v):6.2f}-{max(v):<6.2f} {len(v):3}")
                        else:
                            cols.append(f"{what} {'-':>6} {'':13} {0:3}")
                    print(f"    {KIND_NAMES.get(k, k)[:22]:22} " + "   ".join(cols))
                for what, goal in (("open", GOALS["object dialog"]), ("OK", GOALS["object dialog: OK"])):
                    if what in worst:
                        over = [KIND_NAMES.get(k, k) for (b, k, w2), v in self.dlgs.items()
                                if b == build and w2 == what and k not in FILE_DIALOG and statistics.median(v) > goal]
                        print(f"  object dialog {what} (file dialogs apart): worst {KIND_NAMES.get(worst[what][1])} {worst[what][0]:.2f}; "
                              f"over {goal:g} ms by the median: {', '.join(over) if over else 'none'}")
            for (b, action), v in sorted(self.pauses.items()):
                if b == build:
                    print(f"  in the 3 s pause before a {action}: median {statistics.median(v):.2f}, "
                          f"{min(v):.2f}-{max(v):.2f}")
            marks = sorted((n, v) for (b, n), v in self.bench.items() if b == build)
            if marks:
                print("  benchmarks (CPU ms per run, median and range):")
                for n, v in marks:
                    print(f"    {n:40} {statistics.median(v):8.2f} {min(v):8.2f}-{max(v):.2f}")
        for n in self.notes:
            print("note:", n)
        print("(the median is that of the round medians; in a row: each action the tenth of its row's CPU; "
              "ratio: the median over the benchmark's median)")


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", action="append", required=True,
                    help="a build folder (bin/KivEdt110, bench/bench_WindowBench); twice: the two alternate")
    ap.add_argument("--display", default=":27")
    ap.add_argument("--cpu", type=int, default=max(0, (os.cpu_count() or 1) - 1), help="the core the editor runs on")
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--actions", type=int, default=10, help="actions of each kind after idle, per round")
    ap.add_argument("--pauses", type=int, default=3, help="actions of each kind after a pause, per round")
    ap.add_argument("--first-visits", type=int, default=9)
    ap.add_argument("--pastes", type=int, default=5)
    ap.add_argument("--rings", type=int, default=1,
                    help="times per round each ordered pair of kinds is selected (every kind after every "
                         "other; the worst pairs are read from the median of all their clicks)")
    ap.add_argument("--dialogs", type=int, default=2, help="object dialogs opened and OKed per kind, per round")
    ap.add_argument("--only-dialogs", action="store_true", help="in each round, the object dialogs alone")
    ap.add_argument("--bench", action="store_true", help="run the BM_User benchmarks after each round")
    ap.add_argument("--bare", action="store_true",
                    help="the toolkit's bare window too, in each round: pointer moves, clicks, a box (the last build's)")
    ap.add_argument("--project-from", help="the build whose benchmark writes the project (default: the last)")
    args = ap.parse_args()
    args.build = [os.path.abspath(b) for b in args.build]
    for tool in ("Xvfb", "openbox", "xdotool", "xwd", "xprop", "taskset"):
        if not shutil.which(tool):
            sys.exit(f"{tool} is missing")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    Sitting(args).run()


if __name__ == "__main__":
    main()
