#!/usr/bin/env python3
"""What a select click costs the editor beyond its instructions, per thread and per kind of work.

Drives the select ring of tools/WindowDrive.py (every kind of the bench page in turn, each
pair both ways, after idle) on its own display and core, or the toolkit's bare window's
move and click (--bare), and prints per click, as medians of the first ring and of the
rings after it (the first ring of a fresh editor fills what it keeps of each kind's looks):

  CPU of each thread (/proc/PID/task/*/schedstat: the main thread, the X event reader,
  pooled threads), minor page faults, voluntary and involuntary context switches, threads
  that came or went.

With --strace the process is traced (strace -f; the CPU figures are then inflated) and per
click the system calls of each thread are counted, and the X requests the editor writes
are read out of its writes to the X socket: how many of each, how many round trips
(GetInputFocus, QueryPointer), how many shared-memory image puts and how many pixels they
flush. With --no-inspector the Object Inspector is closed first (Ctrl+T), to tell its
share apart.

    python3 tools/ClickCost.py --build build --display :82 --cpu 2 --rings 3
    python3 tools/ClickCost.py --build build --display :82 --cpu 2 --bare
    python3 tools/ClickCost.py --build build --display :82 --cpu 2 --strace

Run by hand, not by the tests; it prints the load beside the figures.
"""
import argparse
import collections
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import WindowDrive as W  # noqa: E402

X_NAMES = {2: "ChangeWindowAttributes", 18: "ChangeProperty", 38: "QueryPointer", 43: "GetInputFocus",
           55: "CreateGC", 56: "ChangeGC", 59: "SetClipRectangles", 60: "FreeGC", 62: "CopyArea", 72: "PutImage",
           93: "CreateCursor", 95: "FreeCursor"}


def counters(pid):
    """Minor faults, voluntary and involuntary switches of all threads, and the threads:
    {tid: (name, ns on the CPU)}."""
    minflt = int(open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[7])
    vcs = ncs = 0
    threads = {}
    for t in os.listdir(f"/proc/{pid}/task"):
        try:
            for line in open(f"/proc/{pid}/task/{t}/status"):
                if line.startswith("voluntary_ctxt_switches"):
                    vcs += int(line.split()[1])
                elif line.startswith("nonvoluntary_ctxt_switches"):
                    ncs += int(line.split()[1])
            threads[t] = (open(f"/proc/{pid}/task/{t}/comm").read().strip(),
                          int(open(f"/proc/{pid}/task/{t}/schedstat").read().split()[0]))
        except OSError:
            pass  # a thread that ended while read
    return minflt, vcs, ncs, threads


def role(name, main_names):
    if name in main_names:
        return "main"
    if name == "QXcbEventQueue":
        return "X reader"
    if name.startswith("Thread (pooled)"):
        return "pool"
    return "other"


def x_requests(trace, windows):
    """Per click: system calls by thread, X requests by name, pixels put through shared memory."""
    calls, reqs = collections.Counter(), collections.Counter()
    pixels = 0
    order = {}
    for line in open(trace):
        m = re.match(r"(\d+)\s+(\d+\.\d+)\s+(\w+)\((.*)", line)
        if not m or not any(a <= float(m.group(2)) <= b for a, b in windows):
            continue
        tid, call, rest = m.group(1), m.group(3), m.group(4)
        order.setdefault(tid, f"thread {len(order)}")
        calls[(order[tid], call)] += 1
        if call != "writev" or not rest.startswith("3,"):
            continue
        data = b"".join(bytes.fromhex(h.replace("\\x", ""))
                        for h in re.findall(r'iov_base="((?:\\x[0-9a-f]{2})*)"', rest))
        i = 0
        while i + 4 <= len(data):
            op, length = data[i], int.from_bytes(data[i + 2:i + 4], "little") * 4
            if length == 0:
                break
            if op >= 128:
                name = f"extension {op}.{data[i + 1]}"
                if data[i + 1] == 3 and i + 28 <= len(data):  # MIT-SHM PutImage: src width, height
                    pixels += int.from_bytes(data[i + 20:i + 22], "little") * int.from_bytes(data[i + 22:i + 24], "little")
            else:
                name = X_NAMES.get(op, f"request {op}")
            reqs[name] += 1
            i += length
    n = max(1, len(windows))
    print("  system calls per click (threads in the order first seen; the main thread writes the X socket):")
    for (t, c), v in sorted(calls.items()):
        print(f"    {t} {c:12s} {v / n:6.2f}")
    print("  X requests per click (extension 130.3 or so: MIT-SHM PutImage, one per flushed rectangle):")
    for k, v in reqs.most_common():
        print(f"    {k:24s} {v / n:6.2f}")
    print(f"  pixels put per click: {pixels / n:.0f}")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", required=True)
    ap.add_argument("--display", default=":27")
    ap.add_argument("--cpu", type=int, default=max(0, (os.cpu_count() or 1) - 1))
    ap.add_argument("--rings", type=int, default=2)
    ap.add_argument("--bare", action="store_true", help="the toolkit's bare window (text kind), moved and clicked")
    ap.add_argument("--strace", action="store_true", help="count system calls and X requests per click")
    ap.add_argument("--no-inspector", action="store_true", help="close the Object Inspector first (Ctrl+T)")
    a = ap.parse_args()
    build = os.path.abspath(a.build)
    procs = W.Procs()
    tmp = tempfile.mkdtemp(prefix="clickcost")
    tracer = None
    try:
        d = W.Display(procs, a.display, 1366, 768)
        home = tempfile.mkdtemp(prefix="home", dir=tmp)
        if a.bare:
            ed = W.BareWindow(procs, d, build, "text", a.cpu, home)
            spots = [(200 + 23 * i, 200 + 11 * i) for i in range(6)]
            d.xdo("mousemove", *spots[-1])
            ring = [("bare", s) for s in spots * 4]
            prev, main_names = None, {"bench_WindowBen"}
        else:
            project = os.path.join(tmp, "WindowBench.kve")
            env = dict(os.environ, KIV_WINDOWBENCH_MAKE=project, KIVEDIT_HOME=os.path.join(build, "bin"))
            env.pop("DISPLAY", None)
            subprocess.run([os.path.join(build, "bench", "bench_WindowBench")], env=env, check=True,
                           capture_output=True)
            ed = W.Editor(procs, d, build, project, a.cpu, home)
            if a.no_inspector:
                d.xdo("key", "ctrl+t")
                ed.wait_idle(min_rise=0)
            ed.tree_nodes()
            x0, y0, w, _ = ed.canvas()
            zoom = max(1, w // W.PANEL_W)
            kinds = [(t, (x0 + cx * zoom, y0 + cy * zoom)) for t, (cx, cy) in W.select_targets()]
            ring = kinds + kinds[::-1][1:]
            # As WindowDrive: a first click brings the focus, a pass back to the first kind.
            d.xdo("mousemove", *kinds[-1][1], "click", 1)
            for _, at in kinds[::-1][1:]:
                ed.wait_idle(min_rise=0)
                d.xdo("mousemove", *at, "click", 1)
            prev, main_names = kinds[0][0], {"KivEdt110"}
        ed.wait_idle(min_rise=0)
        if a.strace:
            trace = os.path.join(tmp, "strace.txt")
            tracer = subprocess.Popen(["strace", "-f", "-ttt", "-qq", "-s", "65536", "-xx", "-o", trace,
                                       "-e", "trace=writev,recvmsg,poll,read,write,futex,brk,mmap,munmap",
                                       "-p", str(ed.pid)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1.5)
            ed.wait_idle(min_rise=0)
        rows, windows = [], []
        for r in range(a.rings):
            for t, at in ring:
                if t == prev and not a.bare:
                    continue
                c0 = ed.wait_idle(min_rise=0)
                f0, v0, n0, th0 = counters(ed.pid)
                t0 = time.time()
                d.xdo("mousemove", *at, "click", 1)
                c1 = ed.wait_idle(since=c0, min_rise=20_000)
                f1, v1, n1, th1 = counters(ed.pid)
                windows.append((t0, time.time()))
                per = collections.Counter()
                for tid, (name, ns) in th1.items():
                    per[role(name, main_names)] += (ns - th0.get(tid, (name, 0))[1]) / 1e6
                came = sum(1 for tid in th1 if tid not in th0) + sum(1 for tid in th0 if tid not in th1)
                rows.append((r, (c1 - c0) / 1e6, per, f1 - f0, v1 - v0, n1 - n0, came))
                prev = t
        if tracer:
            tracer.send_signal(signal.SIGINT)
            tracer.wait()
        print(f"{'bare window' if a.bare else build}: load {W.loadavg():.2f}, core {a.cpu}")
        for label, part in (("first ring", [x for x in rows if x[0] == 0]), ("later rings", [x for x in rows if x[0] > 0])):
            if not part:
                continue
            med = lambda v: statistics.median(v)  # noqa: E731
            roles = sorted({k for x in part for k in x[2]})
            print(f"  {label}: {len(part)} clicks, CPU ms median {med([x[1] for x in part]):.3f}"
                  f" (mean {statistics.mean(x[1] for x in part):.3f}); "
                  + ", ".join(f"{k} {med([x[2].get(k, 0) for x in part]):.3f}" for k in roles)
                  + f"; faults mean {statistics.mean(x[3] for x in part):.1f}"
                  f", switches vol {med([x[4] for x in part])} invol {med([x[5] for x in part])}"
                  f", threads came or went {sum(x[6] for x in part)}")
        if a.strace:
            later = [w for w, x in zip(windows, rows) if x[0] > 0] or windows
            x_requests(trace, [(b0, b1) for b0, b1 in later])
        ed.close()
    finally:
        if tracer and tracer.poll() is None:
            tracer.kill()
        procs.stop_all()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main()
