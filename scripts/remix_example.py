#!/usr/bin/env python3
"""The README's worked example of remixing picture one, as a script: export the data, paint a
ring of the sky band's colours into the exported mirran.000.png (as a paint program would, the
palette left as it is), import, check, and play a frame of scene 5 headless.

    scripts/remix_example.py BUILD OUT

BUILD is the build folder (with tools/assets/quentaribol-assets, src/host/quentaribol and data/);
OUT receives art/, data/ and frames/. Only the standard library is used.
"""
import math
import pathlib
import shutil
import subprocess
import sys

from indexed_png import read_indexed_png, write_indexed_png


def repaint(rows):
    """A ring in the sky band (entries 128 to 253, turning against the sea), each circle of it
    one entry further along, so that the rings flow while the band turns."""
    cx, cy, outer, inner = 78, 70, 44, 12
    for y in range(cy - outer, cy + outer + 1):
        for x in range(cx - outer, cx + outer + 1):
            r = math.hypot(x - cx, y - cy)
            if inner <= r <= outer:
                rows[y][x] = 128 + int(r * 3) % 126


def run(*args):
    print("$", " ".join(str(a) for a in args), flush=True)
    subprocess.run([str(a) for a in args], check=True)


def main():
    build, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    assets = build / "tools/assets/quentaribol-assets"
    art, data, frames = out / "art", out / "data", out / "frames"
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(build / "data", data)
    run(assets, "export", data, art)
    width, height, rows, palette = read_indexed_png(art / "mirran.000.png")
    repaint(rows)
    write_indexed_png(art / "mirran.000.png", width, height, rows, palette)
    run(assets, "import", art, data)
    run(assets, "check", data)
    run(build / "src/host/quentaribol", "--data", data, "--headless", "--png", frames, "--range",
        "9000-9000")


if __name__ == "__main__":
    main()
