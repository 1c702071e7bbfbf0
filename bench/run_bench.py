#!/usr/bin/env python3
"""Runs the benchmarks and the timed headless runs, and prints each goal with its measured ratio.

    bench/run_bench.py [BUILD_DIR [PAGE]] [--quick]

BUILD_DIR is a build with QB_BUILD_BENCH=ON (default: build-bench, as `make bench` makes it);
PAGE the web page (default build-web/quentaribol.html), measured when it is there. --quick
leaves out the two whole --png runs (about half a gigabyte each, written to a temporary
directory and removed), the --record runs against ffmpeg alone (their bytes, up to a gigabyte
and a half, kept in the same place while ffmpeg reads them), the window's 30 s on Xvfb and the
page in chromium.

The benchmark program and the --hashes runs are pinned to one core, so that a figure is that of
one core whatever else the machine does; the parallel --png run has every core this process may
use (its affinity: under `taskset -c 0,1` two of them). Each goal is a ratio to a floor measured
in the same turns, or the time of one core, so that it holds on two cores as on many.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

FRAME_S = 1796 / 125875  # one refresh of the emulated VGA
FRAME_US = FRAME_S * 1e6


def one_core():
    """The last core this process may run on."""
    return max(os.sched_getaffinity(0))


def cores():
    """How many processors this process may run on (its affinity, not the machine's count)."""
    return len(os.sched_getaffinity(0))


# A child's peak memory as wait4 gives it includes what this interpreter had when it forked, so
# the peak is taken from /usr/bin/time, a small process, where there is one.
TIME = "/usr/bin/time" if os.access("/usr/bin/time", os.X_OK) else None


def run_timed(args, cpus=None):
    """Runs args; returns (wall seconds, user + system seconds, max RSS in KB, stderr)."""
    def pin():
        if cpus is not None:
            os.sched_setaffinity(0, cpus)

    command = [TIME, "-f", "QB_MAXRSS %M"] + args if TIME else args
    start = time.perf_counter()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            preexec_fn=pin)
    err = proc.stderr.read().decode()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{' '.join(args)} failed with status {proc.returncode}:\n{err}")
    peak = re.search(r"QB_MAXRSS (\d+)", err)
    return wall, usage.ru_utime + usage.ru_stime, int(peak.group(1)) if peak else usage.ru_maxrss, err


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def benchmarks(program):
    core = one_core()
    out = subprocess.run([program, "--benchmark_format=json"], check=True, capture_output=True,
                         text=True, preexec_fn=lambda: os.sched_setaffinity(0, {core})).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        name = re.sub(r"/(min_time:[0-9.]+|iterations:\d+|manual_time)", "", b["name"])
        results[name] = b
    return results


def ns(b):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return b["real_time"] * scale


def cpu_ns(b):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b["time_unit"]]
    return b["cpu_time"] * scale


rows = []


def goal(text, value, limit, unit, higher_is_better=False):
    ok = value >= limit if higher_is_better else value <= limit
    rows.append((("PASS" if ok else "FAIL"), text, f"{value:.3g}{unit}",
                 f"{'>=' if higher_is_better else '<='} {limit:g}{unit}"))


def info(text, value, unit, note=""):
    rows.append(("    ", text, f"{value:.3g}{unit}", note))


def median_run(args, runs, cpus=None, env=None):
    """Median wall and CPU seconds (children included) of runs runs of args."""
    walls, cpus_used = [], []
    for _ in range(runs):
        start = time.perf_counter()
        proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env,
                                preexec_fn=(lambda: os.sched_setaffinity(0, cpus)) if cpus else None)
        err = proc.stderr.read().decode()
        _, status, usage = os.wait4(proc.pid, 0)
        walls.append(time.perf_counter() - start)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit(f"{' '.join(args)} failed:\n{err}")
        cpus_used.append(usage.ru_utime + usage.ru_stime)
    return median(walls), median(cpus_used)


def copy_floor(bench_program, core):
    """One 256000-byte copy on core, CPU nanoseconds: the floor, measured again for each turn."""
    out = subprocess.run([bench_program, "--benchmark_filter=^BM_Memcpy256K$",
                          "--benchmark_min_time=0.2", "--benchmark_format=json"], check=True,
                         capture_output=True, text=True,
                         preexec_fn=lambda: os.sched_setaffinity(0, {core})).stdout
    return cpu_ns(json.loads(out)["benchmarks"][0])


def hashes_run(program, data, tmp, bench_program):
    """The whole headless run with --hashes, on one core, taking turns with the copy floor on the
    same core, so that both see the same load. Against the floor, the run's CPU time: what the
    run costs the core, and not the time that other processes had it."""
    core = one_core()
    hashes, explain = os.path.join(tmp, "hashes.txt"), os.path.join(tmp, "explain.jsonl")
    timed, floors, explained = [], [], []
    for _ in range(7):
        floors.append(copy_floor(bench_program, core))
        timed.append(run_timed([program, "--data", data, "--headless", "--hashes", hashes,
                                "--stats"], cpus={core}))
        explained.append(run_timed([program, "--data", data, "--headless", "--explain", explain],
                                   cpus={core}))
    stats = re.search(r"frames (\d+), emulated ([0-9.]+) s", timed[0][3])
    frames, emulated = int(stats.group(1)), float(stats.group(2))
    wall, cpu = median(t[0] for t in timed), median(t[1] for t in timed)
    floor = median(floors)
    goal("quentaribol --headless --hashes F: speed (median of 7, one core)", emulated / wall,
         4000, "x real time", higher_is_better=True)
    goal("  its CPU time / copying 256000 bytes a frame (BM_Memcpy256K x frames, in turns)",
         median(t[1] / (frames * f / 1e9) for t, f in zip(timed, floors)), 0.6, "x")
    info("  its CPU and wall times", cpu, " s", f"wall {wall:.3f} s (best {min(t[0] for t in timed):.3f}"
         f" s, {wall / (frames * floor / 1e9):.2f}x the floor), {frames} frames, "
         f"{emulated:.3f} s emulated; the floor {floor / 1e3:.2f} us a copy")
    goal("  its peak memory (max RSS)", max(t[2] for t in timed) / 1024, 16, " MB")
    goal("--explain F / --hashes F, the whole run (CPU, medians of 7 in turns, one core)",
         median(t[1] for t in explained) / cpu, 3.0, "x")
    info("  --explain's CPU and wall times", median(t[1] for t in explained), " s",
         f"wall {median(t[0] for t in explained):.3f} s")
    return frames


def loaded_objects(args):
    """The shared objects that args loads as it starts."""
    env = dict(os.environ, LD_DEBUG="files")
    proc = subprocess.run(args, env=env, capture_output=True, text=True)
    return set(re.findall(r"file=(\S+) \[0\];\s+needed by", proc.stderr))


def start_up(program, data, tmp, floor):
    """--version and a headless run of one frame against their floor, a program that does nothing
    but load the same shared libraries (bench/start_floor.cpp): what start-up costs beyond the
    dynamic loader's work, which grows with the machine's load as the program's does (against
    /bin/true, which loads nothing, a loaded two-core machine measured 3.06 times). And which
    shared objects a headless run loads. The four take turns, so that each sees the same load of
    the machine."""
    walls = {"true": [], "floor": [], "version": [], "headless": []}
    for run in range(41):
        # A new file each time: replacing one costs the file system's flush of the new one.
        one = [program, "--data", data, "--headless", "--range", "1-1", "--hashes",
               os.path.join(tmp, f"one-{run}.txt")]
        for name, args in (("true", ["/bin/true"]), ("floor", [floor]),
                           ("version", [program, "--version"]), ("headless", one)):
            walls[name].append(median_run(args, 1)[0])
    true_wall, floor_wall, version_wall, headless_wall = (median(walls[n]) for n in walls)
    goal("start-up: quentaribol --version / its libraries loaded alone (median of 41)",
         version_wall / floor_wall, 1.5, "x")
    goal("start-up: --headless --range 1-1 --hashes NEW / its libraries loaded alone (median of 41)",
         headless_wall / floor_wall, 2, "x")
    info("  their wall times", version_wall * 1e3, " ms",
         f"headless {headless_wall * 1e3:.2f} ms, the libraries alone {floor_wall * 1e3:.2f} ms, "
         f"/bin/true {true_wall * 1e3:.2f} ms ({version_wall / true_wall:.2f}x and "
         f"{headless_wall / true_wall:.2f}x it)")
    loaded = loaded_objects([program, "--data", data, "--headless", "--range", "1-1", "--hashes",
                             os.path.join(tmp, "one.txt")])
    missing = sorted(os.path.basename(f) for f in loaded - loaded_objects([floor]))
    rows.append(("PASS" if not missing else "FAIL", "  the floor loads every library the program does",
                 f"{len(loaded)} shared objects", ", ".join(missing)))
    window = sorted(f for f in loaded if re.search(r"SDL|X11|wayland|xcb|GL|pulse|asound", f))
    rows.append(("PASS" if not window else "FAIL",
                 "  a headless run loads no window library", f"{len(loaded)} shared objects",
                 ", ".join(window)))


def record(program, data, tmp, scale):
    """--record against ffmpeg alone encoding the very bytes the program pipes to it."""
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        info(f"--record at --scale {scale}: no ffmpeg", 0, "")
        return
    # A stand-in ffmpeg first, that keeps the program's arguments and bytes, and leaves a byte
    # under the video's name (its last argument, file:PATH), as the program wants something
    # written.
    stand_in = os.path.join(tmp, "bin")
    os.makedirs(stand_in, exist_ok=True)
    with open(os.path.join(stand_in, "ffmpeg"), "w") as f:
        f.write('#!/bin/sh\nprintf "%s\\n" "$@" > "$QB_SAVE.args"\ncat > "$QB_SAVE" || exit 1\n'
                'for last; do :; done\nprintf x > "${last#file:}"\n')
    os.chmod(os.path.join(stand_in, "ffmpeg"), 0o755)
    piped = os.path.join(tmp, "piped.yuv")
    video = os.path.join(tmp, "video.mp4")
    command = [program, "--data", data, "--headless", "--range", RECORD_RANGE, "--scale",
               str(scale), "--record", video]
    env = dict(os.environ, QB_SAVE=piped, PATH=stand_in + os.pathsep + os.environ["PATH"])
    subprocess.run(command, env=env, check=True)
    os.sync()  # the bytes on the disk before the turns begin
    args = open(piped + ".args").read().split("\n")[:-1]
    args = [piped if a == "pipe:0" else a for a in args]
    args[-1] = os.path.join(tmp, "alone.mp4")
    # The two take turns, so that each sees the same load of the machine.
    runs = [(median_run([ffmpeg] + args, 1), median_run(command, 1)) for _ in range(9)]
    os.remove(piped)
    os.sync()  # the next figure does not pay for writing back or discarding these bytes
    alone_wall, alone_cpu = median(r[0][0] for r in runs), median(r[0][1] for r in runs)
    wall, cpu = median(r[1][0] for r in runs), median(r[1][1] for r in runs)
    label = f"--record at --scale {scale}, frames {RECORD_RANGE}"
    goal(f"{label}: CPU / ffmpeg alone on its bytes", cpu / alone_cpu, RECORD_CPU_GOAL, "x")
    # The wall time against ffmpeg alone's: within 5 % where a processor is left beside those
    # that ffmpeg alone keeps busy, on which the program's own work runs. Where there is none (two
    # processors, on which ffmpeg's threads keep 1.8 busy), the program's work takes turns with
    # ffmpeg's on the same processors and the wall time grows as the CPU time does: measured so,
    # 1.07 and 1.11 times for 1.04 and 1.09 times the CPU. The goal there is the CPU's and 5 %.
    spare = cores() - alone_cpu / alone_wall
    wall_goal = 1.05 if spare >= 1 else RECORD_CPU_GOAL + 0.05
    goal(f"{label}: wall / ffmpeg alone ({spare:.1f} of {cores()} processors spare)",
         wall / alone_wall, wall_goal, "x")
    info("  their CPU and wall times", cpu, " s", f"wall {wall:.2f} s ({wall / alone_wall:.2f}x "
         f"ffmpeg alone's); ffmpeg alone {alone_cpu:.2f} s CPU, {alone_wall:.2f} s wall")


def xray_capture(program, data, tmp):
    """quentaribol-xray over the demo's graphics frames as ZMBV (as DOSBox captures them) against
    ffmpeg's own decode of that file to pal8, on one core, taking turns (the pipe between ffmpeg
    and the program, and the analysis, are part of the program's time); and its peak memory over
    the whole file against over its first frames, which must be the same."""
    ffmpeg = shutil.which("ffmpeg")
    if ffmpeg is None:
        info("quentaribol-xray on a ZMBV capture: no ffmpeg", 0, "")
        return
    xray = os.path.join(os.path.dirname(program), "quentaribol-xray")
    first, last = (int(f) for f in XRAY_RANGE.split("-"))
    pngs = os.path.join(tmp, "xray-frames")
    subprocess.run([program, "--data", data, "--headless", "--range", XRAY_RANGE, "--png", pngs],
                   check=True, stdout=subprocess.DEVNULL)
    avi, short = os.path.join(tmp, "capture.avi"), os.path.join(tmp, "capture-start.avi")
    for name, frames in [(avi, []), (short, ["-frames:v", str(XRAY_START_FRAMES)])]:
        subprocess.run([ffmpeg, "-v", "error", "-framerate", "125875/1796", "-start_number",
                        str(first), "-i", os.path.join(pngs, "frame-%06d.png"), *frames, "-c:v",
                        "zmbv", name], check=True)
    shutil.rmtree(pngs)
    core = {one_core()}
    decode = [ffmpeg, "-v", "error", "-threads", "1", "-i", avi, "-f", "rawvideo", "-pix_fmt",
              "pal8", "-y", "/dev/null"]
    explain = [xray, avi, "--explain", "/dev/null"]
    runs = [(run_timed(decode, core), run_timed(explain, core)) for _ in range(5)]
    alone, wall = median(r[0][0] for r in runs), median(r[1][0] for r in runs)
    alone_cpu, cpu = median(r[0][1] for r in runs), median(r[1][1] for r in runs)
    goal(f"quentaribol-xray --explain on frames {XRAY_RANGE} as ZMBV / ffmpeg's decode to pal8 "
         "(one core, median of 5)", wall / alone, 2.0, "x")
    info("  their wall times", wall, " s", f"ffmpeg alone {alone:.2f} s, {last - first + 1} "
         f"frames; CPU {cpu:.2f} s and {alone_cpu:.2f} s ({cpu / alone_cpu:.2f}x)")
    peak = max(r[1][2] for r in runs)
    start = max(run_timed([xray, short, "--explain", "/dev/null"], core)[2] for _ in range(3))
    goal(f"quentaribol-xray --explain's peak memory: all {last - first + 1} frames / the first "
         f"{XRAY_START_FRAMES}", peak / start, 1.1, "x")
    info("  their peaks", peak / 1024, " MB", f"the first {XRAY_START_FRAMES} frames "
         f"{start / 1024:.1f} MB")
    os.remove(avi)
    os.remove(short)


# The demo's graphics frames for quentaribol-xray, first to last, as ZMBV (making the file takes
# ffmpeg half a minute), and how many of them make the short file its peak memory is held to.
XRAY_RANGE = "129-25481"
XRAY_START_FRAMES = 2000

# Frames of the picture scenes (no text screen), few enough that ffmpeg takes seconds.
RECORD_RANGE = "3001-3600"
RECORD_CPU_GOAL = 1.08


def window_run(script, program, data, seconds, *extra):
    """One run of bench/window_cpu.py: (share of a core in %, resident MB, its window: line)."""
    # A run whose window never came up (the X server lost its display to another, or xdotool
    # found no window) is tried again once before the bench stops on it.
    for attempt in range(2):
        run = subprocess.run([sys.executable, script, program, "--data", data, "--seconds",
                              str(seconds), *extra], capture_output=True, text=True)
        if run.returncode == 0 and "% of a core" in run.stdout:
            break
        if attempt == 1:
            sys.exit(f"run_bench.py: the window's run failed: {run.stderr.strip()[-400:]}")
    out = run.stdout
    share = float(re.search(r"([0-9.]+)% of a core", out).group(1))
    resident = float(re.search(r"resident ([0-9.]+) MB", out).group(1))
    line = re.search(r"^window: .*$", out, re.M)
    return share, resident, line.group(0) if line else ""


def window_share(program, data, seconds, scale_floor_ns, window_floor):
    """The window's share of a core on a private Xvfb server (bench/window_cpu.py): playing with
    the information pinned, and at scene 5 plain and with the X-ray panel, the palette timeline
    and the palette view open; the open window against the plain one in the same turn, the plain
    one's CPU time a frame against the floor of scaling a frame to the window (BM_ScaleFloor) and
    against a program that only scales each frame into the window and shows it (window_floor, in
    the same turns), and what the software path keeps resident."""
    if not all(shutil.which(t) for t in ("Xvfb", "xdotool")):
        info("the window's share of a core: no Xvfb or xdotool", 0, "")
        return
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "window_cpu.py")
    pinned, _, _ = window_run(script, program, data, seconds, "--pin")
    goal(f"the window at 960x720, information pinned, Xvfb: share of a core over {seconds} s",
         pinned, WINDOW_SHARE_PERCENT, " %")
    # Plain and open take turns, so that both see the same load; the medians of three each.
    plains, opens, floors = [], [], []
    for _ in range(3):
        plains.append(window_run(script, program, data, seconds / 3, "--", "--start", "9000"))
        opens.append(window_run(script, program, data, seconds / 3, "--pin", "--press", "x,t,p",
                                "--", "--start", "9000"))
        floors.append(window_run(script, window_floor, data, seconds / 3)[0])
    plain, open_ = median(p[0] for p in plains), median(o[0] for o in opens)
    goal(f"the window at 960x720, X-ray, timeline and palette open at scene 5, Xvfb: share of a "
         f"core over {seconds} s", open_, WINDOW_XRAY_SHARE_PERCENT, " %")
    goal("  X-ray, timeline and palette open / plain playing at scene 5 (medians of 3, in turns)",
         open_ / plain, 1.25, "x")
    per_frame_ns = plain / 100 * FRAME_S * 1e9
    goal("  plain playing: CPU a frame / scaling a frame to 960x720, nearest (BM_ScaleFloor)",
         per_frame_ns / scale_floor_ns, 2.0, "x")
    info("  plain playing at scene 5", plain, " %",
         f"{per_frame_ns / 1e3:.0f} us a frame; the floor {scale_floor_ns / 1e3:.0f} us")
    floor = median(floors)
    info("  plain playing / a nearest scale of each frame put on the window (qb_window_floor)",
         plain / floor, "x", f"the floor {floor:.1f} % of a core, "
         f"{floor / 100 * FRAME_S * 1e6:.0f} us a frame")
    resident = max(r[1] for r in plains + opens)
    goal("  the window's resident memory, software path (the most of its runs)", resident, 60,
         " MB")
    drawn = re.search(r"drawn by ([^;]*);", plains[0][2])
    rows.append(("PASS" if drawn and "no OpenGL loaded" in drawn.group(1) else "FAIL",
                 "  on Xvfb no OpenGL library is loaded (--stats: drawn by ...)", "",
                 drawn.group(1) if drawn else plains[0][2]))


# The player's goal: at most a tenth of a core. Measured 7.4 % to 9.6 % since the program scales
# into the window's own surface; 137 % when llvmpipe did it.
WINDOW_SHARE_PERCENT = 10
# With the X-ray panel, the palette timeline and the palette view open: at most 12 % (11.2 % and
# 11.9 % measured with the first two).
WINDOW_XRAY_SHARE_PERCENT = 12


def web_page(page):
    """The page's size, its hash speed, its seek to the last frame and its pacing in chromium
    (bench/web_bench.py), where the page is built."""
    if not os.path.exists(page):
        info("the web page: not built (make web, with Emscripten)", 0, "")
        return
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), "web_bench.py")
    out = subprocess.run(["/usr/bin/python3", script, page], capture_output=True, text=True)
    if out.returncode != 0:
        info("the web page: bench/web_bench.py failed", out.returncode, "",
             (out.stderr.strip().splitlines() or [""])[-1])
        return
    size = re.search(r"page size: (\d+) bytes", out.stdout)
    speed = re.search(r"hashes\(1, \d+\): ([0-9.]+) s, (\d+) times real time", out.stdout)
    pacing = re.search(r"pacing: .*: ([-+0-9.]+) frames", out.stdout)
    seek = re.search(r"seek 1 -> (\d+), paused: median (\d+) ms", out.stdout)
    moving = re.search(r"keys that move the frame: the dearest, (.+) at frame (\d+): (\d+) ms",
                       out.stdout)
    staying = re.search(r"keys that leave the frame: the dearest, (.+) at frame (\d+): ([0-9.]+) ms",
                        out.stdout)
    goal("the web page's size", int(size.group(1)) / 1e6, 1.5, " MB")
    opened = re.search(r"open to first frame: the page (\d+) ms, a <video> (\d+) ms: ([0-9.]+) times",
                       out.stdout)
    if opened:
        goal(f"in the browser: open to the first frame / a <video>'s (page {opened.group(1)} ms, "
             f"video {opened.group(2)} ms, medians of 9)", float(opened.group(3)), 1.5, "x")
    goal("in the browser: hashes(1, 25481), median of 5", float(speed.group(2)), 300,
         "x real time", higher_is_better=True)
    info("  its time", float(speed.group(1)), " s")
    goal(f"in the browser: seek 1 -> {seek.group(1)}, paused, median of 5", int(seek.group(2)),
         50, " ms")
    goal("in the browser: frame on screen against the frame due after 10 s",
         abs(float(pacing.group(1))), 1, " frames")
    goal(f"in the browser: a key that moves the frame to its drawing, the dearest: "
         f"{moving.group(1)} at frame {moving.group(2)}", float(moving.group(3)), 50, " ms")
    goal(f"in the browser: any other key to its drawing, the dearest: {staying.group(1)} at frame "
         f"{staying.group(2)}", float(staying.group(3)), FRAME_US / 1e3, " ms")


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    quick = "--quick" in sys.argv
    build = os.path.abspath(args[0] if args else "build-bench")
    page = os.path.abspath(args[1] if len(args) > 1 else "build-web/quentaribol.html")
    program = os.path.join(build, "src/host/quentaribol")
    data = os.path.join(build, "data")
    bench = benchmarks(os.path.join(build, "bench/qb_bench"))

    # The whole headless run with hashes, against hashing alone in the same benchmark.
    run = bench["BM_HeadlessRunHashes"]
    goal("whole run with --hashes / hashing as many frames alone (in one benchmark)",
         run["hash_ratio"], 2.0, "x")
    info("  the run in the benchmark", run["run_ms"], " ms",
         f"hashing alone {run['hash_alone_ms']:.1f} ms, {int(run['frames'])} frames")

    floor = ns(bench["BM_Memcpy256K"])
    with tempfile.TemporaryDirectory() as tmp:
        frames = hashes_run(program, data, tmp, os.path.join(build, "bench/qb_bench"))
        start_up(program, data, tmp, os.path.join(build, "bench/qb_start_floor"))
        if not quick:
            for scale in (3, 4):
                record(program, data, tmp, scale)
            xray_capture(program, data, tmp)

        if not quick:
            pngs = os.path.join(tmp, "png")
            wall, cpu, rss, _ = run_timed([program, "--data", data, "--headless", "--png", pngs])
            shutil.rmtree(pngs)
            os.sync()  # the next run does not pay for writing back or discarding these files
            goal("--png of every frame, every processor it may use: CPU per frame", 1e3 * cpu / frames, 1.0,
                 " ms")
            info("  its wall time", wall, " s", f"{cores()} processors of {os.cpu_count()}, max RSS "
                 f"{rss / 1024:.1f} MB")
            wall, cpu, rss, _ = run_timed([program, "--data", data, "--headless", "--png", pngs],
                                          cpus={one_core()})
            shutil.rmtree(pngs)
            os.sync()
            goal("--png of every frame, one core: CPU per frame", 1e3 * cpu / frames, 0.10, " ms")
            info("  its wall time", wall, " s", f"max RSS {rss / 1024:.1f} MB")
            window_share(program, data, 30, ns(bench["BM_ScaleFloor"]),
                         os.path.join(build, "bench/qb_window_floor"))
            web_page(page)

    info("memcpy of a 32-bit frame (256000 bytes), the floor", floor / 1e3, " us")
    for name, label in [("BM_ConvertFrame", "320x200 frame to 32-bit colour"),
                        ("BM_ConvertFrameSimpleLoop", "  the same, one index a step"),
                        ("BM_ConvertFrameGatherAvx2", "  the same, AVX2 gathers")]:
        if name in bench and "error_occurred" not in bench[name]:
            info(label, ns(bench[name]) / floor, "x memcpy", f"{ns(bench[name]) / 1e3:.1f} us")
    text = ns(bench["BM_ConvertTextFrame"])
    info("720x400 text frame to 32-bit colour", 100 * text / 1e3 / FRAME_US, "% of a frame",
         f"{text / 1e3:.1f} us; the plain way "
         f"{ns(bench['BM_ConvertTextFramePlain']) / 1e3:.1f} us")
    info("text screen to indices", ns(bench["BM_RenderTextIndices"]) / 1e3, " us",
         f"vga::RenderText {ns(bench['BM_RenderText']) / 1e3:.1f} us")
    xxh3, fnv = ns(bench["BM_FrameHashXxh3"]), ns(bench["BM_FrameHashFnv1a"])
    info("XXH3 of a frame (64000 + 768 bytes)", xxh3 / 1e3, " us", f"FNV-1a {fnv / xxh3:.0f}x slower")
    info("the adapter's snapshot copy", ns(bench["BM_Snapshot"]) / 1e3, " us",
         "spared when every output takes frames in place")
    for case, label in [("0", "every band new"), ("1", "bands above the strip kept"),
                        ("2", "text, every band new")]:
        b = bench[f"BM_WritePng/case:{case}"]
        info(f"one PNG file, {label}", cpu_ns(b) / 1e6, " ms CPU", f"{b['bytes'] / 1024:.1f} KB")
    for scale in (3, 4):
        name = f"BM_VideoPicture/scale:{scale}"
        if name in bench:
            info(f"a video's picture at --scale {scale} (YUV 4:2:0)", ns(bench[name]) / 1e3, " us",
                 f"{100 * ns(bench[name]) / 1e3 / FRAME_US:.2f}% of a frame")
    if "BM_SharpScale" in bench:
        info("the window's sharp scale to 960x720 on the processor", ns(bench["BM_SharpScale"]) / 1e3,
             " us", f"{ns(bench['BM_SharpScale']) / ns(bench['BM_ScaleFloor']):.2f}x the nearest "
             f"scale (BM_ScaleFloor, {ns(bench['BM_ScaleFloor']) / 1e3:.0f} us)")
    info("LoadPicture(mirran.000)", ns(bench["BM_LoadPicture"]) / 1e3, " us")
    seeks = {int(name.split("/")[1]): b for name, b in bench.items()
             if name.startswith("BM_SeekBackTo/")}
    if seeks:
        last = max(seeks)
        goal(f"player: seek back to frame {last} (power-on and replay)", ns(seeks[last]) / 1e6,
             50, " ms")
        for frame in sorted(seeks)[:-1]:
            info(f"  to frame {frame}", ns(seeks[frame]) / 1e6, " ms")
    keys = {name[len("BM_Key/"):]: b for name, b in bench.items() if name.startswith("BM_Key/")}
    for name, b in list(keys.items()):
        if b.get("error_occurred"):
            rows.append(("FAIL", f"player: the key {name}", "no frame", b.get("error_message", "")))
            del keys[name]
    if keys:
        ranked = sorted(keys, key=lambda k: keys[k]["median_ms"], reverse=True)
        dearest = keys[ranked[0]]
        goal(f"player: a key to the next frame drawn with its effect, the dearest: '{ranked[0]}'"
             f" (median of {int(dearest['iterations'])})", dearest["median_ms"], FRAME_US / 1e3,
             " ms")
        info("  its worst press; the next dearest keys", dearest["worst_ms"], " ms",
             ", ".join(f"'{k}' {keys[k]['median_ms']:.2f}" for k in ranked[1:6]) +
             f" ms; of {len(keys)} keys")
        for name, b in keys.items():
            if "file_after_ms" in b:
                info(f"  '{name}': its file, written after the frame", b["file_after_ms"], " ms",
                     "on a thread of its own; the window goes on")
    if "BM_ExplainWholeRun" in bench:
        goal("--explain of the whole run: demo, analyser and file (one core)",
             ns(bench["BM_ExplainWholeRun"]) / 1e9, 1.0, " s")
        worst = bench["BM_DescribeChangeWorstFrame"]
        goal("  the analyser's search on the run's dearest frame", ns(worst) / 1e6, 0.3, " ms")
        info("  the search alone over every frame", ns(bench["BM_DescribeChangeWholeRun"]) / 1e6,
             " ms", f"the dearest is frame {int(worst['frame'])}")
        timeline = bench["BM_PaletteTimelineWholeRun"]
        goal("--palette-timeline of the whole run: demo, picture and file (one core, CPU)",
             cpu_ns(timeline) / 1e9, 0.15, " s")
        info("  its wall time", ns(timeline) / 1e9, " s")
    for name, b in bench.items():
        if name.startswith("run_scene/") or name == "BM_FadeToPass":
            label = name.replace("run_scene/", "").replace("BM_FadeToPass", "FadeTo, one pass")
            info(label, 100 * ns(b) / 1e3 / FRAME_US, "% of a frame", f"{ns(b):.0f} ns")

    width = max(len(r[1]) for r in rows)
    for status, text, value, note in rows:
        print(f"{status}  {text:<{width}}  {value:>16}  {note}")
    return 0 if all(r[0] != "FAIL" for r in rows) else 1


if __name__ == "__main__":
    sys.exit(main())
