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
import struct
import subprocess
import sys
import zlib


def read_indexed_png(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    assert depth == 8 and colour == 3, "an 8-bit indexed PNG, as export writes"
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            a = row[x - 1] if x else 0
            b = prev[x]
            c = prev[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(row)
        prev = row
    return width, height, rows, chunks[b"PLTE"]


def write_indexed_png(path, width, height, rows, plte):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(row) for row in rows)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" +
                     chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0)) +
                     chunk(b"PLTE", plte) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                     chunk(b"IEND", b""))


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
    width, height, rows, plte = read_indexed_png(art / "mirran.000.png")
    repaint(rows)
    write_indexed_png(art / "mirran.000.png", width, height, rows, plte)
    run(assets, "import", art, data)
    run(assets, "check", data)
    run(build / "src/host/quentaribol", "--data", data, "--headless", "--png", frames, "--range",
        "9000-9000")


if __name__ == "__main__":
    main()
