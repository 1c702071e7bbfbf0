#!/usr/bin/env python3
"""The page build-web/quentaribol.html in Debian's headless chromium, against the native program:
the hash lines, the pixels on the canvas, the keys, file:// and a static server, your own data
files and the run time's report, and no console error anywhere.

usage: page_test.py --page HTML --program QUENTARIBOL --assets QUENTARIBOL-ASSETS --data DIR
                    [--shots DIR]
Exits 77 (skipped) when the page was not built because Emscripten is not installed."""

import argparse
import base64
import functools
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import devtools  # noqa: E402
from indexed_png import read_indexed_png  # noqa: E402

RUN_FRAMES = 25481
SKIPPED = 77

# In the page: the CRC-32 (as zlib's) of each row's r, g, b bytes of an ImageData, so that the
# pixels are compared without carrying megabytes out of the page.
ROW_CRCS = """(image => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  const d = image.data, rows = [];
  for (let y = 0; y < image.height; ++y) {
    let c = 0xffffffff;
    for (let i = y * image.width * 4, end = i + image.width * 4; i < end; i += 4) {
      c = table[(c ^ d[i]) & 255] ^ (c >>> 8);
      c = table[(c ^ d[i + 1]) & 255] ^ (c >>> 8);
      c = table[(c ^ d[i + 2]) & 255] ^ (c >>> 8);
    }
    rows.push((c ^ 0xffffffff) >>> 0);
  }
  return rows;
})"""

# In the page: resolves once the page's clock has run `ms` and the browser has given it `frames`
# animation frames, each a chance for the program to move on.
PAGE_TIME = """((ms, frames) => new Promise(resolve => {
  const start = performance.now();
  const step = now => (--frames <= 0 && now - start >= ms) ? resolve() :
      requestAnimationFrame(step);
  requestAnimationFrame(step);
}))"""


def native(args, data):
    return subprocess.run([ARGS.program, "--data", data, *args], capture_output=True, text=True,
                          timeout=devtools.PATIENCE)


def native_rows(frame):
    """The rows of r, g, b bytes of the native frame's PNG (320 x 200 in graphics mode)."""
    with tempfile.TemporaryDirectory() as out:
        run = native(["--headless", "--png", out, "--range", f"{frame}-{frame}"], ARGS.data)
        assert run.returncode == 0, run.stdout + run.stderr
        width, height, rows, palette = read_indexed_png(
            os.path.join(out, f"frame-{frame:06d}.png"))
    return width, height, [b"".join(bytes(palette[i]) for i in row) for row in rows]


# In the page: the bytes of a Blob, as base64.
BLOB_BASE64 = """(blob => new Promise(resolve => { const r = new FileReader();
  r.onload = () => resolve(r.result.split(',')[1]); r.readAsDataURL(blob); }))"""


def native_hashes(first, last):
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "hashes.txt")
        run = native(["--headless", "--hashes", path, "--range", f"{first}-{last}"], ARGS.data)
        assert run.returncode == 0, run.stdout + run.stderr
        with open(path) as f:
            return f.read()


# ---- the cases ----------------------------------------------------------------------------------

def test_hashes_equal_the_native_lines(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    for first, last in [(1, RUN_FRAMES), (15000, 15002), (RUN_FRAMES - 1, RUN_FRAMES + 5)]:
        page = browser.evaluate(f"quentaribol.hashes({first}, {last})")
        assert page == native_hashes(first, last), f"hash lines of {first}-{last} differ"
    # The page is back where it was, paused: a step goes on from there.
    browser.key("ArrowRight")
    browser.wait_for("quentaribol.frame() !== 15000")
    assert browser.evaluate("[quentaribol.frame(), quentaribol.state().paused]") == [15001, True]


def test_hashes_over_no_frame_reject_and_the_page_goes_on(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    # Wholly outside the run, a range has no frame either, not the nearest one.
    for first, last in [(2, 1), (RUN_FRAMES, 1), (0, 0), (-5, -1), (RUN_FRAMES + 1, 40000),
                        (40000, 30000)]:
        for call in ("hashes", "clip"):
            error = rejection(browser, f"quentaribol.{call}({first}, {last})")
            assert f"no frames from {first} to {last}" in error, (call, error)
        # Seeks and hashes answer as before.
        assert browser.evaluate("quentaribol.seek(100)") == 100
        assert browser.evaluate("quentaribol.hashes(99, 101)") == native_hashes(99, 101)
        assert browser.evaluate("quentaribol.seek(15000)") == 15000
    assert browser.evaluate("quentaribol.state().paused")


def test_bad_calls_reject_and_do_nothing(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    for call in ["seek('x')", "seek()", "seek(NaN)", "seek({})", "hashes('x', 3)",
                 "hashes(1, NaN)"]:
        error = rejection(browser, f"quentaribol.{call}")
        assert "is not a frame number" in error, (call, error)
        assert browser.evaluate("[quentaribol.frame(), quentaribol.state().paused]") == \
            [15000, True], call
    assert browser.evaluate("quentaribol.seek(15001)") == 15001


def test_overtaken_calls_settle_with_the_later_one(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    # calls made at once, what they resolve to, and the state after them
    cases = [
        ("[quentaribol.seek(100), quentaribol.seek(200)]", [200, 200], True),
        ("[quentaribol.play(), quentaribol.pause()]", None, True),
        ("[quentaribol.pause(), quentaribol.play()]", None, False),
        ("Array.from({length: 5000}, (_, i) => i % 2 ? quentaribol.pause() : quentaribol.play())",
         None, True),
        ("[quentaribol.seek(20000), quentaribol.pause(), quentaribol.seek(300)]", [300] * 3,
         True),
    ]
    for calls, resolved, paused in cases:
        frames = browser.evaluate(f"Promise.all({calls})", within=devtools.PATIENCE)
        assert len(set(frames)) == 1, (calls, set(frames))
        if resolved is not None:
            assert frames == resolved, (calls, frames)
        assert browser.evaluate("quentaribol.state().paused") == paused, calls
    # Where the last seek went, paused: a step goes on from there.
    browser.key("ArrowRight")
    browser.wait_for("quentaribol.frame() === 301")


# In the page: seeks to frame 1 and then to `frame`, and resolves to where the seek ended and
# how many of the page's animation frames came while the program said it was seeking. The
# program says so only as it yields, so a page frozen for the seek counts none.
SEEK_TURNS = """(frame => new Promise(resolve => {
  let turns = 0, done = false;
  const look = () => { if (quentaribol.state().seeking) ++turns;
                       if (!done) requestAnimationFrame(look); };
  requestAnimationFrame(look);
  quentaribol.seek(1).then(() => quentaribol.seek(frame)).then(ended => {
    done = true;
    resolve([ended, turns]);
  });
}))"""


def test_page_answers_during_a_long_seek(browser):
    # The page is not frozen while a seek replays: it draws and takes what it is asked for
    # between slices of the replay, however long the replay takes.
    browser.open(PAGE_URL + "#frame=25000&paused")
    # A processor fifty times slower, as on a very loaded machine: the replay of 25,000 frames
    # takes a second or more, many slices.
    browser.call("Emulation.setCPUThrottlingRate", rate=50)
    try:
        ended, turns = browser.evaluate(f"{SEEK_TURNS}(25400)")
    finally:
        browser.call("Emulation.setCPUThrottlingRate", rate=1)
    assert turns >= 3, f"the page had {turns} animation frames during the seek"
    assert ended == 25400 and browser.evaluate("quentaribol.frame()") == 25400


def test_fragment_shows_the_native_frame_at_the_same_size(browser):
    # 800 x 600 page pixels at a device pixel ratio of 2: 1600 x 1200 device pixels, five by six
    # times 320 x 200, where the 4:3 picture is drawn by whole multiples only, as the window does.
    browser.resize(800, 700, scale=2)
    browser.open(PAGE_URL + "#frame=15000&paused")
    controls = browser.evaluate("document.getElementById('controls').offsetHeight")
    browser.resize(800, 600 + controls, scale=2)
    canvas = "document.getElementById('screen')"
    # The canvas takes the new size at once; the picture, once the program has placed it there.
    browser.wait_for("quentaribol.frame() === 15000 && quentaribol.state().paused &&"
                     " JSON.stringify(qbPage.layout()) === '[1600,1200,0,0,1600,1200]'")
    row_crcs = browser.evaluate(f"{ROW_CRCS}({canvas}.getContext('2d')"
                                ".getImageData(0, 0, 1600, 1200))")
    with tempfile.TemporaryDirectory() as out:
        run = native(["--headless", "--png", out, "--range", "15000-15000"], ARGS.data)
        assert run.returncode == 0, run.stdout + run.stderr
        width, height, rows, palette = read_indexed_png(os.path.join(out, "frame-015000.png"))
    assert (width, height) == (320, 200)
    wrong = 0
    for y in range(1200):
        source = rows[y // 6]
        expected = b"".join(bytes(palette[source[x // 5]]) for x in range(1600))
        if zlib.crc32(expected) != row_crcs[y]:
            wrong += 1
    assert wrong == 0, f"{wrong} of 1200 rows differ from the native frame"
    browser.screenshot(shot("frame-15000"))
    browser.resize(960, 600)


def test_address_says_where_and_how_it_starts(browser):
    # fragment, the frame it shows first, paused, the speed
    cases = [
        ("#frame=15000&paused", 15000, True, "1x"),
        ("#paused", 1, True, "1x"),
        ("#frame=20000&speed=2", 20000, False, "2x"),
        ("#speed=0.25", 1, False, "1/4x"),
        ("#frame=99999&paused", RUN_FRAMES, True, "1x"),
        # Only digits make a frame.
        ("#frame=0x10&paused", 1, True, "1x"),
        ("#frame=1e3&paused", 1, True, "1x"),
    ]
    for fragment, frame, paused, speed in cases:
        browser.open(PAGE_URL + fragment)
        browser.wait_for(f"quentaribol.frame() >= {frame}")
        state = browser.evaluate("quentaribol.state()")
        assert state["paused"] == paused and state["speedText"] == speed, (fragment, state)
        if paused:
            assert state["frame"] == frame, (fragment, state)
            browser.screenshot(shot(f"page-{frame}"))
        else:
            browser.wait_for(f"quentaribol.frame() > {frame}")


def test_hidden_tab_pauses_and_plays_on_where_it_was(browser):
    browser.open(PAGE_URL + "#frame=5000")
    browser.wait_for("quentaribol.frame() > 5010")
    hide = ("(hidden => { Object.defineProperty(document, 'hidden', {value: hidden,"
            " configurable: true}); document.dispatchEvent(new Event('visibilitychange')); })")
    browser.evaluate(f"{hide}(true)")
    browser.wait_for("quentaribol.state().paused")
    held = browser.evaluate("quentaribol.frame()")
    # Three seconds hidden, 210 frames' worth, and at least 120 wake-ups of the page.
    browser.evaluate(f"{PAGE_TIME}(3000, 120)")
    assert browser.evaluate("quentaribol.frame()") == held
    browser.evaluate(f"{hide}(false)")
    browser.wait_for("!quentaribol.state().paused")
    # From where it was: the first frame after it, not frames worth of the time hidden.
    browser.wait_for(f"quentaribol.frame() > {held}")
    assert browser.evaluate("quentaribol.frame()") < held + 140


def test_keys_move_as_in_the_window(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")
    five_seconds = round(5 * 125875 / 1796)
    # key, the frame it goes to from the frame before (None: it plays on), paused after it
    cases = [
        ("ArrowRight", lambda f: f + 1, True),
        ("ArrowRight", lambda f: f + 1, True),
        ("ArrowLeft", lambda f: f - 1, True),
        (" ", None, False),
        ("ArrowRight", lambda f: f + five_seconds, False),
        (" ", None, True),
    ]
    for key, expected, paused in cases:
        before = browser.evaluate("quentaribol.frame()")
        browser.key(key)
        browser.wait_for(f"quentaribol.state().paused === {str(paused).lower()}")
        if expected is None:
            continue
        want = expected(before)
        if paused:
            browser.wait_for(f"quentaribol.frame() === {want}")
        else:
            # Playing, the frame runs on from the target (five seconds more would be a second
            # jump).
            browser.wait_for(f"quentaribol.frame() >= {want}")
            frame = browser.evaluate("quentaribol.frame()")
            assert want <= frame < want + five_seconds, f"{key!r} from {before}: {frame}"
    # Page Down: the first frame of the next chapter, Page Up back to the start of this one.
    before = browser.evaluate("quentaribol.frame()")
    chapter = browser.evaluate("quentaribol.state().chapter")
    browser.key("PageDown")
    browser.wait_for(f"quentaribol.frame() > {before}")
    first = browser.evaluate("quentaribol.frame()")
    assert browser.evaluate("quentaribol.state().chapter") != chapter
    browser.evaluate(f"quentaribol.seek({first - 1})")
    assert browser.evaluate("quentaribol.state().chapter") == chapter
    browser.key("PageDown")
    browser.wait_for(f"quentaribol.frame() === {first}")
    browser.key("PageUp")
    browser.wait_for(f"quentaribol.frame() < {first}")
    start = browser.evaluate("quentaribol.frame()")
    assert start <= before and browser.evaluate("quentaribol.state().chapter") == chapter


def test_the_prompt_goes_to_a_frame_or_a_time(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")
    # While it is open the prompt takes the keys: "." types, it does not step, and every letter
    # (full screen's "f" too) is typed, so that what is not a frame or a time is refused rather
    # than read as its digits. A bad entry stays open until Esc, or the next prompt would not
    # start empty.
    at = 15000
    for text, frame in (("1:00", 4206), ("2000.", None), ("1e3", None), ("1f3", None),
                        ("0x10", None), ("700", 700)):
        browser.key("g")
        browser.wait_for("quentaribol.keys().includes('f')")
        for key in text:
            browser.key(key)
        browser.key("Enter")
        if frame is None:
            browser.key("Escape")
            browser.wait_for("!quentaribol.keys().includes('f')")
            assert browser.evaluate("quentaribol.frame()") == at, text
        else:
            browser.wait_for(f"quentaribol.frame() === {frame}")
            at = frame
    assert browser.evaluate("quentaribol.state().paused")


def test_held_keys_go_on_only_where_the_key_table_says(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")

    def press(key, repeat=False):
        browser.call("Input.dispatchKeyEvent", type="keyDown", key=key, code=key,
                     autoRepeat=repeat)

    # Held Right steps on at each repeat, as in the window.
    press("ArrowRight")
    browser.wait_for("quentaribol.frame() === 15001")
    for want in (15002, 15003):
        press("ArrowRight", repeat=True)
        browser.wait_for(f"quentaribol.frame() === {want}")
    browser.call("Input.dispatchKeyEvent", type="keyUp", key="ArrowRight", code="ArrowRight")
    # Held Space plays once, and its repeats do not pause it again.
    press(" ")
    browser.wait_for("!quentaribol.state().paused")
    for _ in range(3):
        press(" ", repeat=True)
        # Two wake-ups of the page, each a chance for the program to take a queued command.
        browser.evaluate(f"{PAGE_TIME}(0, 2)")
    browser.call("Input.dispatchKeyEvent", type="keyUp", key=" ", code=" ")
    assert not browser.evaluate("quentaribol.state().paused")


def test_picture_lies_where_the_program_places_it(browser):
    # 800 x 600 device pixels of canvas: 320 x 200 at 4:3 fills it; with square pixels it has
    # bars above and below.
    browser.resize(800, 700)
    browser.open(PAGE_URL + "#frame=15000&paused")
    controls = browser.evaluate("document.getElementById('controls').offsetHeight")
    browser.resize(800, 600 + controls)
    for fragment, picture in [("#frame=15000&paused", [0, 0, 800, 600]),
                              ("#frame=15000&paused&square", [0, 50, 800, 500])]:
        browser.open(PAGE_URL + fragment)
        browser.wait_for(f"JSON.stringify(qbPage.layout()) === '{[800, 600] + picture}'"
                         .replace(" ", ""))
    browser.resize(960, 600)


def test_look_control_whole_multiples_and_scanlines(browser):
    # 900 x 500 device pixels: whole multiples make the 4:3 picture two rows a row, 533 x 400 in
    # the middle (not 667 x 500); with scanlines the second of each pair is at 5/8 of the first.
    browser.resize(900, 600)
    browser.open(PAGE_URL + "#frame=15000&paused")
    controls = browser.evaluate("document.getElementById('controls').offsetHeight")
    browser.resize(900, 500 + controls)
    browser.wait_for("quentaribol.frame() === 15000 && JSON.stringify(qbPage.layout()) === "
                     "'[900,500,116,0,667,500]'")
    browser.evaluate("(() => { const s = document.getElementById('b-look');"
                     " s.value = 'whole scanlines'; s.dispatchEvent(new Event('change')); })()")
    browser.wait_for("JSON.stringify(qbPage.layout()) === '[900,500,183,50,533,400]'")
    bright, dark = browser.evaluate(
        "(() => { const d = document.getElementById('screen').getContext('2d')"
        ".getImageData(183, 50, 533, 400).data; const sums = [0, 0];"
        " for (let i = 0; i < d.length; i += 4) sums[Math.floor(i / 4 / 533) % 2] +="
        " d[i] + d[i + 1] + d[i + 2]; return sums; })()")
    assert bright > 0 and 0.6 < dark / bright < 0.65, (bright, dark)
    browser.screenshot(shot("look-whole-scanlines"))
    browser.resize(960, 600)


def test_overlay_palette_and_timeline(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    overlay = "document.getElementById('overlay')"
    drawn = (f"(() => {{ const c = {overlay}; const d = c.getContext('2d')"
             ".getImageData(0, 0, c.width, c.height).data; let n = 0;"
             " for (let i = 3; i < d.length; i += 4) n += d[i] !== 0; return n; })()")
    assert browser.evaluate(drawn) == 0, "something over the picture before any input"
    browser.key("p")
    # The palette view: 256 entries of at least 6 x 6 pixels.
    browser.wait_for(f"{drawn} > 256 * 36")
    browser.screenshot(shot("palette-view"))
    # A click in the middle of the timeline goes to the middle of the run (the palette view beside
    # the picture moved it left: the middle of the picture's width).
    x, y, w, h = browser.evaluate("(() => { const r = document.getElementById('screen')"
                                  ".getBoundingClientRect(); return [r.x, r.y, r.width,"
                                  " r.height]; })()")
    layout = browser.evaluate("qbPage.layout()")  # device pixels: canvas, then picture
    picture_bottom = (layout[3] + layout[5]) * h / layout[1]
    picture_middle = (layout[2] + layout[4] / 2) * w / layout[0]
    for kind in ("mousePressed", "mouseReleased"):
        browser.call("Input.dispatchMouseEvent", type=kind, x=x + picture_middle,
                     y=y + picture_bottom - 8, button="left", clickCount=1)
    browser.wait_for("Math.abs(quentaribol.frame() - 12741) < 260")
    assert browser.evaluate("quentaribol.state().paused")


def native_xray_lines(frame):
    """The window's X-ray panel lines for a frame but its grouped ("now:") lines, from the native
    --explain lines: the table's operations in words, then the changed pixels. The frames asked
    for are in scene 5, whose bands turn every other frame: on a frame between two ticks the
    panel says the last tick's operations and its frame."""
    import json
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "x.jsonl")
        run = native(["--headless", "--explain", path, "--range", f"{frame - 4}-{frame}"],
                     ARGS.data)
        assert run.returncode == 0, run.stdout + run.stderr
        with open(path) as f:
            frames = [json.loads(text) for text in f]
    line = frames[-1]
    ticked = next((f for f in reversed(frames) if f["ops"]), line)
    lines = [f"X-ray of frame {frame}"]
    for i, op in enumerate(ticked["ops"]):
        where = str(op["first"]) if op["first"] == op["last"] else f"{op['first']}-{op['last']}"
        as_at = f"as at frame {ticked['frame']}: " if i == 0 and ticked is not line else ""
        if op["op"] == "rotate":
            way = "up" if op["by"] > 0 else "down"
            lines.append(f"table: {as_at}{where} turn {way} {abs(op['by'])}")
        else:
            lines.append(f"table: {as_at}{where} {op['op']}")
    if not ticked["ops"]:
        lines.append("table: unchanged")
    lines.append(f"pixels: {line['pixels']} changed, {line['strip_pixels']} in the strip")
    return lines


def test_xray_panel_says_what_the_window_says(browser):
    # Frame 9001 turns two ranges; X, T and P open the panel, the timeline and the palette view.
    browser.open(PAGE_URL + "#frame=9001&paused")
    browser.wait_for("quentaribol.frame() === 9001 && quentaribol.state().paused")
    browser.key("x")
    # The first answer, whether or not the run is read yet, says the two frames' change.
    browser.wait_for("quentaribol.xray().startsWith('X-ray of frame 9001')")
    first = browser.evaluate("quentaribol.xray()").splitlines()
    assert first[1] != "table: describing the run ...", first
    for key in ("t", "p"):
        browser.key(key)
    browser.wait_for("quentaribol.xray().startsWith('X-ray of frame 9001') &&"
                     " !quentaribol.xray().includes('describing')")
    lines = browser.evaluate("quentaribol.xray()").splitlines()
    expected = native_xray_lines(9001)
    assert lines[:len(expected)] == expected, lines
    grouped = lines[len(expected):]
    assert grouped and grouped[0].startswith("now: ") and "turn" in grouped[0], lines
    browser.screenshot(shot("xray-9001"))
    # Playing on, the panel follows the frame on screen.
    assert browser.evaluate("quentaribol.seek(9002)") == 9002
    browser.wait_for("quentaribol.xray().startsWith('X-ray of frame 9002')")
    assert browser.evaluate("quentaribol.xray()").splitlines()[:3] == native_xray_lines(9002)[:3]


def test_page_plays_from_disk_and_from_a_server(browser):
    folder = os.path.dirname(os.path.abspath(ARGS.page))
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        served = f"http://127.0.0.1:{server.server_port}/{os.path.basename(ARGS.page)}"
        for url in [PAGE_URL, served]:
            browser.open(url)
            first = browser.evaluate("quentaribol.frame()")
            browser.wait_for(f"quentaribol.frame() > {first + 30}")
            assert not browser.evaluate("quentaribol.state().paused")
    finally:
        server.shutdown()
        server.server_close()


def test_dropped_data_plays_or_shows_the_report(browser):
    with tempfile.TemporaryDirectory() as work:
        names = sorted(n for n in os.listdir(ARGS.data) if n.startswith("mirran."))
        # what the drop holds: name -> bytes (None: left out)
        good = {n: open(os.path.join(ARGS.data, n), "rb").read() for n in names}
        cases = [
            ("truncated picture", dict(good, **{"mirran.000": good["mirran.000"][:300]})),
            ("missing font", {n: b for n, b in good.items() if n != "mirran.004"}),
        ]
        for label, files in cases:
            data = os.path.join(work, label.replace(" ", "-"))
            os.mkdir(data)
            for name, content in files.items():
                with open(os.path.join(data, name), "wb") as f:
                    f.write(content)
            report = native(["--headless"], data).stdout.strip().splitlines()[-1]
            assert report.startswith("Runtime error"), report
            check = subprocess.run([ARGS.assets, "check", data], capture_output=True, text=True,
                                   timeout=devtools.PATIENCE)
            browser.open(PAGE_URL)
            drop(browser, files)
            # The check's findings, as `quentaribol-assets check` prints them, before the run
            # reaches the bad file.
            browser.wait_for("quentaribol.state().findings !== ''")
            assert browser.evaluate("quentaribol.state().findings") == check.stdout, label
            assert browser.evaluate("quentaribol.state().error") == "", label
            listed = browser.evaluate("[...document.querySelectorAll('#findings-list li.error')]"
                                      ".map(li => li.textContent)")
            assert any(report in line for line in listed), (label, listed)
            browser.screenshot(shot("findings-" + label.replace(" ", "-")))
            # Straight on to where the run fails.
            browser.wait_for("!quentaribol.state().builtIn")
            browser.evaluate(f"quentaribol.seek({RUN_FRAMES})")
            browser.wait_for("quentaribol.state().error !== ''")
            shown = browser.evaluate("document.getElementById('report-text').textContent")
            assert shown == report, f"{label}: the page shows {shown!r}, the program {report!r}"
            browser.screenshot(shot("report-" + label.replace(" ", "-")))
            # hashes() of the same data fails with the same report, over frames the run shows
            # and over frames after its end alike.
            for first in [1, RUN_FRAMES]:
                error = rejection(browser, f"quentaribol.hashes({first}, {RUN_FRAMES})")
                assert report in error, f"{label}: {error}"
            # The built-in art comes back.
            browser.evaluate("document.getElementById('report-built-in').click()")
            browser.wait_for("quentaribol.state().builtIn && quentaribol.state().error === ''"
                             " && quentaribol.frame() > 10")
        # The twelve good files, as a drop: they play.
        browser.open(PAGE_URL)
        drop(browser, good)
        browser.wait_for("!quentaribol.state().builtIn && quentaribol.frame() > 30")
        assert browser.evaluate("quentaribol.state().error") == ""


def test_picked_files_play_or_show_the_report(browser):
    # The picker ("Your art...") as a person uses it: the browser reads the files it was given.
    names = sorted(n for n in os.listdir(ARGS.data) if n.startswith("mirran."))
    with tempfile.TemporaryDirectory() as bad:
        for name in names:
            content = open(os.path.join(ARGS.data, name), "rb").read()
            with open(os.path.join(bad, name), "wb") as f:
                f.write(content[:300] if name == "mirran.000" else content)
        check = subprocess.run([ARGS.assets, "check", bad], capture_output=True, text=True,
                               timeout=devtools.PATIENCE)
        browser.open(PAGE_URL + "#frame=9000&paused")
        browser.pick_files("#files", [os.path.join(bad, n) for n in names])
        browser.wait_for("quentaribol.state().findings !== ''")
        assert browser.evaluate("quentaribol.state().findings") == check.stdout
    browser.open(PAGE_URL)
    browser.pick_files("#files", [os.path.abspath(os.path.join(ARGS.data, n)) for n in names])
    browser.wait_for("!quentaribol.state().builtIn && quentaribol.frame() > 30")
    assert browser.evaluate("quentaribol.state().error") == ""


def test_a_save_says_where_it_went(browser):
    browser.open(PAGE_URL + "#frame=9000&paused")
    info = "document.getElementById('info').textContent.replaceAll('\\u00A0', ' ')"
    for press, name in [("document.getElementById('b-frame').click()",
                         "quentaribol-frame-009000.png"),
                        ("null", "quentaribol-frame-009000.gpl")]:
        browser.evaluate(press)
        if name.endswith(".gpl"):
            browser.key("c", "KeyC", 67)
        browser.wait_for(f"{info}.includes('saved {name} to the downloads')")
    # A couple of seconds later the line is the player's alone again.
    browser.wait_for(f"!{info}.includes('saved')")


def test_a_save_during_a_replay_is_of_the_frame_on_the_page(browser):
    # hashes() runs the demo from power-on, then the page replays back to the frame it shows; on
    # a processor twenty times slower the still is asked for during that replay, the frame on
    # the page the last run's.
    browser.open(PAGE_URL + "#frame=20000&paused")
    browser.call("Emulation.setCPUThrottlingRate", rate=20)
    try:
        frame = browser.evaluate("(async () => { await quentaribol.hashes(1, 2);"
                                 " return (await quentaribol.still()).frame; })()")
    finally:
        browser.call("Emulation.setCPUThrottlingRate", rate=1)
    assert frame == 20000, frame


def test_a_dragged_link_is_no_drop(browser):
    browser.open(PAGE_URL + "#frame=9000&paused")
    browser.evaluate("""(() => { const t = new DataTransfer();
      t.setData('text/uri-list', 'https://example.org/'); t.setData('text/plain', 'x');
      window.dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,
                                                  cancelable: true})); })()""")
    # Time for a load to start, had the drop begun one.
    browser.evaluate("new Promise(resolve => setTimeout(resolve, 500))")
    assert browser.evaluate("[quentaribol.frame(), quentaribol.state().builtIn,"
                            " quentaribol.state().findings]") == [9000, True, ""]


def test_files_that_are_no_data_or_twice_keep_the_art(browser):
    browser.open(PAGE_URL + "#frame=9000&paused")
    message = rejection(browser, "quentaribol.load(" +
                        files_js({"notes.txt": b"hello", "mirran.012": b"x"}) + ")")
    assert "none of them is one of the twelve data files" in message, message
    assert browser.evaluate("[quentaribol.frame(), quentaribol.state().builtIn]") == [9000, True]
    message = rejection(browser, "quentaribol.load(" +
                        files_js({"mirran.003": b"a", "MIRRAN.003": b"b"}) + ")")
    assert "two files are named mirran.003" in message, message
    assert browser.evaluate("quentaribol.state().builtIn") is True


def test_every_part_of_the_run_shows(browser):
    browser.open(PAGE_URL + "#paused")
    for frame in list(range(1, RUN_FRAMES, 997)) + [RUN_FRAMES]:
        assert browser.evaluate(f"quentaribol.seek({frame})") == frame
    browser.wait_for(f"quentaribol.frame() === {RUN_FRAMES}")
    browser.screenshot(shot("last-frame"))


def test_two_quick_drops_the_later_wins(browser):
    names = sorted(n for n in os.listdir(ARGS.data) if n.startswith("mirran."))
    good = {n: open(os.path.join(ARGS.data, n), "rb").read() for n in names}
    browser.open(PAGE_URL)
    # The first drop's 100 MB mirran.011 is still being read when the second drop comes.
    big = "new File([new Uint8Array(100 << 20)], 'mirran.011')"
    first = [file_js(n, b) for n, b in good.items() if n != "mirran.011"] + [big]
    browser.evaluate(f"{DROP}([{','.join(first)}]), {DROP}({files_js(good)})")
    browser.wait_for("!quentaribol.state().builtIn && quentaribol.frame() > 30")
    # Long enough for the first drop's read to end: as long as reading its file again.
    browser.evaluate(f"{big}.arrayBuffer().then(() => {PAGE_TIME}(0, 10))")
    sizes = browser.evaluate("Object.fromEntries(Module.FS.readdir('/user').filter(n =>"
                             " n[0] !== '.').map(n => [n, Module.FS.stat('/user/' + n).size]))")
    assert sizes == {n: len(b) for n, b in good.items()}, sizes
    assert browser.evaluate("quentaribol.state().error") == ""


def test_address_follows_pauses_seeks_and_speed(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")
    entries = browser.evaluate("history.length")
    # what is done, then the fragment the address bar holds
    browser.key("ArrowRight")
    browser.wait_for("location.hash === '#frame=15001&paused'")
    browser.evaluate("quentaribol.seek(20000)")
    browser.wait_for("location.hash === '#frame=20000&paused'")
    browser.evaluate("quentaribol.play()")
    browser.wait_for("location.hash === '#frame=20000'")
    # Playing, it stays as it is: never at every frame.
    browser.evaluate(f"{PAGE_TIME}(500, 20)")
    assert browser.evaluate("location.hash") == "#frame=20000"
    browser.key("]")
    browser.wait_for("location.hash.endsWith('&speed=2')")
    browser.evaluate("quentaribol.pause()")
    frame = browser.evaluate("quentaribol.frame()")
    browser.wait_for(f"location.hash === '#frame={frame}&paused&speed=2'")
    assert browser.evaluate("quentaribol.link()").endswith(f"#frame={frame}&paused&speed=2")
    # Replaced, never pushed: Back leaves the page as before.
    assert browser.evaluate("history.length") == entries
    # The address opens where it was.
    browser.open(PAGE_URL + browser.evaluate("location.hash"))
    browser.wait_for(f"quentaribol.frame() === {frame} && quentaribol.state().paused")
    assert browser.evaluate("quentaribol.state().speedText") == "2x"


def test_saved_frame_is_the_native_frame(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")
    # A marked entry blinks on the canvas, never in the saved frame.
    browser.key("p")
    browser.evaluate("quentaribol.seek(12741)")
    size, rows = browser.evaluate(
        "quentaribol.still().then(async ({blob, frame}) => { const image ="
        " await createImageBitmap(blob); const c = new OffscreenCanvas(image.width,"
        " image.height); const g = c.getContext('2d'); g.drawImage(image, 0, 0); return"
        f" [[image.width, image.height, frame, blob.type], {ROW_CRCS}(g.getImageData(0, 0,"
        " image.width, image.height))]; })")
    width, height, expected = native_rows(12741)
    assert size == [width, height, 12741, "image/png"], size
    wrong = [y for y in range(height) if zlib.crc32(expected[y]) != rows[y]]
    assert not wrong, f"{len(wrong)} rows differ from the native frame, the first {wrong[0]}"
    browser.screenshot(shot("share-buttons"))


def test_saved_clip_has_every_frame_once_at_the_rate(browser):
    browser.open(PAGE_URL + "#frame=15000&paused")
    browser.wait_for("quentaribol.frame() === 15000")
    first, last = 15000, 15140
    data = browser.evaluate(f"quentaribol.clip({first}, {last})"
                            f".then(({{blob}}) => {BLOB_BASE64}(blob))", within=devtools.PATIENCE)
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "clip.webm")
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        probe = subprocess.run(
            ["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
             "stream=codec_name,width,height,nb_read_frames,avg_frame_rate,r_frame_rate",
             "-of", "default=noprint_wrappers=1", path], capture_output=True, text=True,
            timeout=devtools.PATIENCE)
        assert probe.returncode == 0, probe.stderr
        fields = dict(line.split("=", 1) for line in probe.stdout.split())
        # Tagged limited range, as every player reads it: decoded with no word on its range, the
        # first frame's darks are the native frame's (a full-range clip comes out ~18 darker).
        colour = subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
             "stream=color_range,color_space", "-of", "default=noprint_wrappers=1", path],
            capture_output=True, text=True, timeout=devtools.PATIENCE).stdout.split()
        decoded = subprocess.run(
            ["ffmpeg", "-v", "error", "-i", path, "-frames:v", "1", "-f", "rawvideo", "-pix_fmt",
             "rgb24", "-"], capture_output=True, timeout=devtools.PATIENCE).stdout
        # Each frame's time as the file holds it.
        times = subprocess.run(
            ["ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
             "frame=pts_time", "-of", "csv=p=0", path], capture_output=True, text=True,
            timeout=devtools.PATIENCE).stdout.split()
    assert fields["codec_name"] in ("vp8", "vp9") and (fields["width"], fields["height"]) == \
        ("640", "480"), fields
    assert int(fields["nb_read_frames"]) == last - first + 1, fields
    assert colour == ["color_range=tv", "color_space=bt709"], colour
    _, _, rows = native_rows(first)
    darks = [decoded[(y * 640 + x) * 3 + c] - rows[y * 200 // 480][x // 2 * 3 + c]
             for y in range(480) for x in range(640) for c in range(3)
             if rows[y * 200 // 480][x // 2 * 3 + c] < 40]
    assert darks and abs(sum(darks) / len(darks)) < 6, sum(darks) / max(1, len(darks))
    # Frame n at n * 1796/125875 s, to the whole millisecond WebM keeps.
    assert len(times) == last - first + 1
    for n, t in enumerate(times):
        assert abs(float(t) - n * 1796 / 125875) < 0.001, (n, t)
    num, den = map(int, fields["r_frame_rate"].split("/"))
    assert abs(num / den - 125875 / 1796) < 0.01, fields
    # The page is where it was, paused.
    assert browser.evaluate("[quentaribol.frame(), quentaribol.state().paused]") == [15000, True]
    # By default the chapter on screen (no loop is set).
    state = browser.evaluate("quentaribol.state()")
    assert state["loop_first"] == 0 and state["chapter_first"] <= 15000 <= state["chapter_last"]


def rejection(browser, expression):
    """The message of the promise's rejection (an AssertionError when it resolves)."""
    try:
        value = browser.evaluate(expression)
    except devtools.CallTimeout:
        raise
    except devtools.BrowserError as error:
        return str(error)
    raise AssertionError(f"{expression} resolved to {str(value)[:80]!r}")


# In the page: drops the files on the page as a person would, through a drop event.
DROP = """(files => { const t = new DataTransfer(); for (const f of files) t.items.add(f);
  window.dispatchEvent(new DragEvent('drop', {dataTransfer: t, bubbles: true,
                                              cancelable: true})); })"""


def file_js(name, content):
    return (f"new File([Uint8Array.from(atob('{base64.b64encode(content).decode()}'),"
            f" c => c.charCodeAt(0))], '{name}')")


def files_js(files):
    return "[" + ",".join(file_js(n, b) for n, b in files.items()) + "]"


def drop(browser, files):
    browser.evaluate(f"{DROP}({files_js(files)})")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def shot(name):
    return os.path.join(ARGS.shots, name + ".png") if ARGS.shots else os.devnull


def main():
    global ARGS, PAGE_URL
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--shots")
    parser.add_argument("cases", nargs="*", help="run only the cases whose names hold these")
    ARGS = parser.parse_args()
    if not os.path.exists(ARGS.page):
        if shutil.which("emcc") is None:
            print("skipped: Emscripten (emcc) is not installed, so the page was not built")
            return SKIPPED
        print(f"{ARGS.page} is missing: build it with `make web`")
        return 1
    if devtools.find_chromium() is None:
        print("chromium is not installed (scripts/install-deps.sh dev installs it)")
        return 1
    if ARGS.shots:
        os.makedirs(ARGS.shots, exist_ok=True)
    PAGE_URL = "file://" + os.path.abspath(ARGS.page)
    cases = [(n, f) for n, f in globals().items() if n.startswith("test_") and
             (not ARGS.cases or any(c in n for c in ARGS.cases))]
    passed = failed = 0
    browser = devtools.Browser()
    try:
        for name, case in cases:
            browser.console.clear()
            start = time.monotonic()
            try:
                case(browser)
                errors = [c for c in browser.console if c[0] in ("error", "exception", "assert")]
                assert not errors, f"console errors: {errors}"
                passed += 1
                print(f"ok: {name} ({time.monotonic() - start:.1f} s)")
            except Exception:
                failed += 1
                print(f"FAILED: {name}")
                traceback.print_exc(file=sys.stdout)
    finally:
        browser.close()
    # Closed, the browser has left none of its temporary files (org.chromium.Chromium.*).
    if browser.left_behind:
        failed += 1
        print(f"FAILED: the browser left {browser.left_behind} behind")
    print(f"{passed} passed, {failed} failed")
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
