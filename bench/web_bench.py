#!/usr/bin/env python3
"""The web page's figures, measured in Debian's headless chromium:

    bench/web_bench.py [build-web/quentaribol.html]

- the page's size (goal: at most 1.5 MB);
- hashes(1, 25481) timed inside the page, the median of five (goal: at least 300 times real
  time, 1.2 s);
- a seek across the run (frame 1 to 25400, a replay of 25,400 frames): its time, and the widest
  gap between the browser's animation frames meanwhile (goal: a frame or two, as the page yields
  during a seek), at full speed and on a processor slowed twenty times;
- a seek to the last frame from the first, paused (goal: at most 50 ms);
- save clip of ten seconds (701 frames, WebM) from the program's frames to the file, and the
  widest gap between animation frames meanwhile (goal: at most 5 s; the page goes on answering);
- every key the page hands to the program (its own list, quentaribol.keys()), pressed with
  DevTools' Input.dispatchKeyEvent on a fresh page paused at the first frame and at the last (a
  seek backwards is dearest from the last, one forwards from the first), and G's prompt from the
  first frame to the last: the time from the key's event in the page to the animation frame at
  which the program has drawn its effect (the program takes a key as it comes; what it draws is
  on screen at the browser's next animation frame). A key that moves the frame is a step or a
  seek: the dearest with its name (goal: at most 50 ms, as any seek). Every other key: the
  dearest (goal: at most one frame period);
- the open to the first frame: from the navigation to the animation frame that shows the page's
  first frame, against a page of the same size whose <video> plays the demo's first 30 s (made
  with the native program's --record, where it and ffmpeg are there), the two taking turns,
  medians of nine (goal: at most 1.5 times the video's);
- the pacing: how far the frame on screen is from the frame due by the clock after ten seconds
  of play (goal: within one frame); with --whole, sampled every few seconds over the whole run
  in real time (six minutes), its first and last samples and the widest.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import devtools  # noqa: E402

RUN_FRAMES = 25481
FRAME_S = 1796 / 125875


def main():
    page = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web/quentaribol.html")
    size = os.path.getsize(page)
    print(f"page size: {size} bytes ({size / 1e6:.3f} MB; goal at most 1.5 MB)")
    browser = devtools.Browser()
    try:
        browser.open("file://" + page)
        times = []
        for _ in range(5):
            times.append(browser.evaluate(
                "(async () => { const t = performance.now(); await quentaribol.hashes(1, 25481);"
                " return (performance.now() - t) / 1000; })()"))
        times.sort()
        t = times[len(times) // 2]
        real = RUN_FRAMES * FRAME_S
        print(f"hashes(1, {RUN_FRAMES}): {t:.3f} s, {real / t:.0f} times real time "
              f"(goal: at least 300, 1.2 s); all five: {', '.join(f'{x:.3f}' for x in times)}")
        for rate in (1, 20):
            browser.call("Emulation.setCPUThrottlingRate", rate=rate)
            took, gap = long_seek(browser)
            print(f"seek 1 -> 25400 on a processor {rate}x slower: {took:.0f} ms, the widest gap "
                  f"between animation frames {gap:.0f} ms (goal: a frame or two)")
        browser.call("Emulation.setCPUThrottlingRate", rate=1)
        seeks = sorted(browser.evaluate(
            f"(async () => {{ await quentaribol.pause(); const t = []; for (let i = 0; i < 5; ++i)"
            f" {{ await quentaribol.seek(1); const s = performance.now();"
            f" await quentaribol.seek({RUN_FRAMES}); t.push(performance.now() - s); }}"
            " return t; })()"))
        print(f"seek 1 -> {RUN_FRAMES}, paused: median {seeks[2]:.0f} ms (goal: at most 50 ms);"
              f" all five: {', '.join(f'{x:.0f}' for x in seeks)}")
        took, gap, frames = browser.evaluate("""(async () => {
          await quentaribol.seek(15000);
          let last = performance.now(), widest = 0, saving = true;
          const tick = now => { widest = Math.max(widest, now - last); last = now;
                                if (saving) requestAnimationFrame(tick); };
          requestAnimationFrame(tick);
          const start = performance.now();
          const { frames } = await quentaribol.clip(15000, 15700);
          saving = false;
          return [performance.now() - start, widest, frames];
        })()""", within=120)
        print(f"save clip of {frames} frames (10 s): {took / 1000:.2f} s (goal: at most 5 s), the"
              f" widest gap between animation frames {gap:.0f} ms")
        # Play from frame 1000, and compare the frames shown over ten seconds with the frames due
        # in that time. Each sample is taken at an animation frame, after the page has shown the
        # newest frame due (sampled between two animation frames, the picture would lag by up to
        # one of them, 1.2 frames at 60 Hz, however exact the pacing), and each end is the median
        # of five, as a browser busy elsewhere is late to some animation frames.
        browser.evaluate("quentaribol.seek(1000).then(() => quentaribol.play())")
        while at_animation_frame(browser)[0] < 1000:
            pass  # the seek is carried out at the page's next animation frame
        first = [at_animation_frame(browser) for _ in range(5)]
        time.sleep(10)
        last = [at_animation_frame(browser) for _ in range(5)]
        ahead = median([f - t / 1000 / FRAME_S for f, t in last]) - \
            median([f - t / 1000 / FRAME_S for f, t in first])
        print(f"pacing: after {(last[2][1] - first[2][1]) / 1000:.2f} s from frame {first[2][0]}, "
              f"on screen frame {last[2][0]}: {ahead:+.1f} frames against the frames due (goal: "
              "within one frame, and the newest shown at the browser's animation frames)")
        keys(browser, page)
        first_frame(browser, page)
        if "--whole" in sys.argv:
            whole_run(browser)
    finally:
        browser.close()


def long_seek(browser):
    """The time of a seek from frame 1 to 25400, and the widest gap between animation frames
    during it, in milliseconds."""
    browser.evaluate("quentaribol.pause().then(() => quentaribol.seek(1))")
    return browser.evaluate("""(async () => {
      let last = performance.now(), widest = 0, seeking = true;
      const tick = now => {
        widest = Math.max(widest, now - last);
        last = now;
        if (seeking) requestAnimationFrame(tick);
      };
      await new Promise(requestAnimationFrame);
      last = performance.now();
      requestAnimationFrame(tick);
      const start = performance.now();
      await quentaribol.seek(25400);
      const took = performance.now() - start;
      seeking = false;
      return [took, Math.max(widest, performance.now() - last)];
    })()""", within=300)


# Installed in a fresh page: the time of the next key's event, of the program's taking it, and of
# the first report the program gives after it, with no seek running; the program draws the frame
# and the overlay just before it reports.
KEY_PROBE = """(() => {
  const probe = window.qbKeyProbe = { name: null, pressed: 0, taken: false, drawn: 0, frame: 0 };
  addEventListener('keydown', (event) => {
    if (probe.name !== null) return;
    probe.name = event.altKey ? `Alt+${event.key}` : event.key;
    probe.pressed = performance.now();
  }, true);
  const take = qbPage.takeCommand, report = qbPage.reportState;
  qbPage.takeCommand = () => {
    const command = take();
    if (command && probe.name !== null && command[4] === probe.name) probe.taken = true;
    return command;
  };
  qbPage.reportState = (state) => {
    report(state);
    if (probe.taken && probe.drawn === 0 && !state.seeking) {
      probe.drawn = performance.now();
      probe.frame = state.frame;
    }
  };
})()"""
def press(browser, page, frame, name, typed=()):
    """Milliseconds from the key's event to the drawing of its effect, and whether the key moved
    the page off frame, on a page opened paused at frame, after the keys typed."""
    browser.open(f"file://{page}#frame={frame}&paused")
    browser.evaluate(f"quentaribol.pause().then(() => quentaribol.seek({frame}))")
    for key in typed:
        browser.key(key)
    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    browser.evaluate(KEY_PROBE)
    browser.key(name)
    browser.wait_for("qbKeyProbe.drawn > 0", timeout=60)
    browser.evaluate("new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)))")
    took, shown = browser.evaluate("[qbKeyProbe.drawn - qbKeyProbe.pressed, qbKeyProbe.frame]")
    return took, shown != frame


def keys(browser, page):
    names = browser.evaluate("quentaribol.keys()")
    times = {}
    for frame in (1, RUN_FRAMES):
        for name in names:
            times[(repr(name), frame)] = press(browser, page, frame, name)
    times[(f"g {RUN_FRAMES} Enter", 1)] = press(browser, page, 1, "Enter",
                                                ["g", *str(RUN_FRAMES)])
    # A key that moves the page off its frame is a step or a seek (the dearest replay the run
    # from power-on): at most 50 ms, as any seek. Every other key is drawn at the next animation
    # frame.
    moves = {k: t for k, t in times.items() if t[1]}
    stays = {k: t for k, t in times.items() if not t[1]}
    ranked = sorted(moves, key=lambda k: moves[k][0], reverse=True)
    (name, frame), worst = ranked[0], moves[ranked[0]][0]
    print(f"keys that move the frame: the dearest, {name} at frame {frame}: {worst:.0f} ms from its "
          f"event to its drawing (goal: at most 50 ms, a seek's); "
          f"next " + ", ".join(f"{n} at {f} {moves[(n, f)][0]:.0f} ms" for n, f in ranked[1:5])
          + f"; {len(moves)} presses")
    still = sorted(stays, key=lambda k: stays[k][0], reverse=True)
    print(f"keys that leave the frame: the dearest, {still[0][0]} at frame {still[0][1]}: "
          f"{stays[still[0]][0]:.1f} ms from its event to its drawing (goal: at most one frame "
          f"period, {FRAME_S * 1e3:.1f} ms); the median {median([t[0] for t in stays.values()]):.1f}"
          f" ms; {len(stays)} presses")
    print(f"({len(names)} keys from frames 1 and {RUN_FRAMES}, and the prompt)")


# Installed before each page's own scripts: the time of the animation frame at which the first
# frame shows, on the page's screen canvas or in a <video>. The time is read as the frame is
# rendered, not the frame's own timestamp: that is when the frame began, which may be long before
# a busy page renders it.
FIRST_FRAME_PROBE = """(() => {
  const shown = () => {
    if (window.qbFirstFrame === undefined) window.qbFirstFrame = performance.now();
  };
  const drawImage = CanvasRenderingContext2D.prototype.drawImage;
  CanvasRenderingContext2D.prototype.drawImage = function (...args) {
    if (this.canvas.id === 'screen' && window.qbFirstFrame === undefined) {
      requestAnimationFrame(shown);
    }
    return drawImage.apply(this, args);
  };
  document.addEventListener('DOMContentLoaded', () => {
    const video = document.querySelector('video');
    if (video) video.requestVideoFrameCallback(shown);
  });
})()"""
VIDEO_PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><style>html, body { margin: 0;
height: 100%; background: #000 } video { width: 100%; height: 100%; object-fit: contain }</style>
</head><body><video src="first.webm" autoplay muted playsinline></video></body></html>"""


def first_frame(browser, page):
    """The open to the first frame of the page against a <video>'s on a page of the same size."""
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    program = os.path.join(root, "build", "src", "host", "quentaribol")
    if not (os.access(program, os.X_OK) and shutil.which("ffmpeg")):
        print("open to first frame: no native build or no ffmpeg for the video to compare with")
        return
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([program, "--data", os.path.join(root, "build", "data"), "--headless",
                        "--range", "1-2103", "--record", os.path.join(tmp, "first.webm")],
                       check=True)
        with open(os.path.join(tmp, "video.html"), "w") as f:
            f.write(VIDEO_PAGE)
        probe = browser.call("Page.addScriptToEvaluateOnNewDocument", source=FIRST_FRAME_PROBE)
        times = {"page": [], "video": []}
        try:
            for _ in range(9):
                for name, url in (("page", f"file://{page}"),
                                  ("video", f"file://{tmp}/video.html")):
                    browser.call("Page.navigate", url="about:blank")
                    browser.wait_for("location.href === 'about:blank'")
                    browser.call("Page.navigate", url=url)
                    browser.wait_for("window.qbFirstFrame !== undefined", timeout=60)
                    times[name].append(browser.evaluate("qbFirstFrame"))
        finally:
            browser.call("Page.removeScriptToEvaluateOnNewDocument",
                         identifier=probe["identifier"])
    page_ms, video_ms = median(times["page"]), median(times["video"])
    print(f"open to first frame: the page {page_ms:.0f} ms, a <video> {video_ms:.0f} ms: "
          f"{page_ms / video_ms:.2f} times (goal: at most 1.5); the page's nine: "
          f"{', '.join(f'{x:.0f}' for x in sorted(times['page']))}; the video's: "
          f"{', '.join(f'{x:.0f}' for x in sorted(times['video']))}")


def median(values):
    values = sorted(values)
    return values[len(values) // 2]


def at_animation_frame(browser):
    """The frame on screen and the time of an animation frame, read once the page has shown
    the newest frame at it."""
    return browser.evaluate("new Promise(resolve => requestAnimationFrame(t => setTimeout(() => "
                            "resolve([quentaribol.frame(), t]))))")


def whole_run(browser):
    """The frame on screen against the frame due, from frame 1 to the end of the run. The page
    shows the newest frame at each animation frame, so a sample taken between two of them lags
    by up to one animation frame; a drift would show as a trend from the first to the last."""
    browser.evaluate("quentaribol.seek(1)")
    browser.evaluate("quentaribol.play()")
    start_frame, start = browser.evaluate("[quentaribol.frame(), performance.now()]")
    samples = []
    while True:
        time.sleep(3)
        frame, now, ended = browser.evaluate(
            "[quentaribol.frame(), performance.now(), quentaribol.state().ended]")
        if ended or frame >= RUN_FRAMES - 10:
            break
        samples.append(frame - (start_frame + (now - start) / 1000 / FRAME_S))
    widest = max(samples, key=abs)
    print(f"pacing over the whole run ({len(samples)} samples): first {samples[0]:+.2f}, last "
          f"{samples[-1]:+.2f}, widest {widest:+.2f} frames")


if __name__ == "__main__":
    main()
