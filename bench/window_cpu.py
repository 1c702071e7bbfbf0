#!/usr/bin/env python3
"""Measures what the window costs: the quentaribol program playing in a window on a private Xvfb
server (software rendering, as on a VM or a remote desktop), its CPU time read from
/proc/PID/stat over a span of wall time, as a share of one core.

    bench/window_cpu.py [PROGRAM] [--seconds S] [--data DIR] [--pin] [--press KEYS] [-- OPTION...]

PROGRAM defaults to build/src/host/quentaribol, DIR to build/data. The window is 960 x 720
(--scale 3); options after -- go to the program (for example --start 9000). --pin presses Tab
(with xdotool) once the window is up, so that the on-screen information stays visible; --press
x,t presses those keys as well (the X-ray panel and the palette timeline), and leaves out the
three seconds after them, while the run is described. The first two seconds (start-up, the
window appearing) are left out of the span. At the end of the span it prints the program's
resident memory (VmRSS) and, with the --stats line, what drew the picture.
"""

import os
import signal
import subprocess
import sys
import time


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line, 12 and 13 after the name.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def resident_mb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


def start_xvfb():
    """A private Xvfb on a display number it picks itself. Two servers started at once can pick
    the same number, and the one that loses exits without naming one: then it is tried again."""
    for _ in range(5):
        read_end, write_end = os.pipe()
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp", "-screen", "0",
             "1280x1024x24"], pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = os.read(read_end, 16).decode().strip()
        os.close(read_end)
        if number:
            return server, ":" + number
        server.wait()
        time.sleep(0.5)
    sys.exit("window_cpu.py: Xvfb did not start")


def main():
    args = sys.argv[1:]
    extra = []
    if "--" in args:
        extra = args[args.index("--") + 1:]
        args = args[:args.index("--")]
    seconds, data, pin, press = 60.0, "build/data", False, []
    program = "build/src/host/quentaribol"
    while args:
        arg = args.pop(0)
        if arg == "--seconds":
            seconds = float(args.pop(0))
        elif arg == "--data":
            data = args.pop(0)
        elif arg == "--pin":
            pin = True
        elif arg == "--press":
            press = [key for key in args.pop(0).split(",") if key]
        else:
            program = arg
    # A server that another one started at the same moment took the display from can leave the
    # program without a window: it exits at once, and the pair is started again.
    for attempt in range(3):
        server, display = start_xvfb()
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        demo = subprocess.Popen([program, "--data", data, "--scale", "3", "--stats"] + extra,
                                env=env, stderr=subprocess.PIPE, text=True)
        time.sleep(2.0)
        if demo.poll() is None:
            break
        err = demo.communicate()[1]
        server.terminate()
        server.wait()
        if attempt == 2:
            sys.exit(f"window_cpu.py: the window did not stay up: {err.strip()}")
    try:
        if pin:
            subprocess.run(["xdotool", "search", "--sync", "--name", "QUENTARIBOL", "key", "Tab"],
                           env=env, check=True, stdout=subprocess.DEVNULL, timeout=10)
        if press:
            subprocess.run(["xdotool", "search", "--sync", "--name", "QUENTARIBOL", "key", *press],
                           env=env, check=True, stdout=subprocess.DEVNULL, timeout=10)
            time.sleep(3.0)
        cpu0, wall0 = cpu_seconds(demo.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, wall1 = cpu_seconds(demo.pid), time.monotonic()
        resident = resident_mb(demo.pid)
        demo.send_signal(signal.SIGTERM)
        _, err = demo.communicate(timeout=30)
        share = 100.0 * (cpu1 - cpu0) / (wall1 - wall0)
        print(f"{share:.1f}% of a core over {wall1 - wall0:.1f} s "
              f"({cpu1 - cpu0:.2f} s of CPU time)")
        print(f"resident {resident:.1f} MB")
        for line in err.splitlines():
            if line.startswith("window:"):
                print(line)
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
