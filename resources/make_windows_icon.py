#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Remakes velmoro.ico from icon.svg.

The icon holds 16 and 32 pixels in 256 colours, and 16 to 256 pixels in true colour with
alpha. Run by hand after changing icon.svg, with the renderer the build makes:

    resources/make_windows_icon.py build/bin/velmoro_render_svg

Needs ImageMagick's convert, which reduces the palette pictures to 255 colours.
"""
import os
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
PALETTE_SIZES = (16, 32)
TRUE_COLOUR_SIZES = (16, 24, 32, 48, 64, 128, 256)


def render(renderer, size, folder):
    png = os.path.join(folder, f"{size}.png")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([renderer, os.path.join(HERE, "icon.svg"), png, str(size)], check=True,
                   env=env, stderr=subprocess.DEVNULL)
    return png


def rgba_pixels(png, size, palette):
    """Top-down rows of (r, g, b, a); for a palette picture, at most 255 colours, a in {0, 255}."""
    command = ["convert", png]
    if palette:
        command += ["-channel", "A", "-threshold", "50%", "+channel", "-colors", "255"]
    command += ["-depth", "8", "RGBA:-"]
    raw = subprocess.run(command, check=True, stdout=subprocess.PIPE).stdout
    if len(raw) != size * size * 4:
        sys.exit(f"unexpected picture size for {png}")
    return [[tuple(raw[(y * size + x) * 4:(y * size + x) * 4 + 4]) for x in range(size)]
            for y in range(size)]


def and_mask(rows, size):
    """1 bit per pixel, set where the picture is transparent; rows bottom-up, 4-byte aligned."""
    stride = ((size + 31) // 32) * 4
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def bitmap_header(size, bits, image_bytes, colours):
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, image_bytes, 0, 0,
                       colours, 0)


def palette_bitmap(rows, size):
    # Index 0 is black: transparent pixels carry it, so that the mask shows the screen through.
    colours = [(0, 0, 0)]
    index = {(0, 0, 0): 0}
    for row in rows:
        for r, g, b, a in row:
            if a >= 128 and (r, g, b) not in index:
                index[(r, g, b)] = len(colours)
                colours.append((r, g, b))
    if len(colours) > 256:
        sys.exit("the palette picture has more than 256 colours")
    colours += [(0, 0, 0)] * (256 - len(colours))
    stride = ((size + 3) // 4) * 4
    pixels = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, (r, g, b, a) in enumerate(row):
            line[x] = index[(r, g, b)] if a >= 128 else 0
        pixels += line
    mask = and_mask(rows, size)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in colours)
    return bitmap_header(size, 8, len(pixels) + len(mask), 256) + table + bytes(pixels) + mask


def true_colour_bitmap(rows, size):
    pixels = bytearray()
    for row in reversed(rows):
        for r, g, b, a in row:
            pixels += struct.pack("<BBBB", b, g, r, a)
    mask = and_mask(rows, size)
    return bitmap_header(size, 32, len(pixels) + len(mask), 0) + bytes(pixels) + mask


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_windows_icon.py PATH/TO/velmoro_render_svg")
    renderer = sys.argv[1]
    entries = []  # (size, bits, data)
    with tempfile.TemporaryDirectory() as folder:
        pngs = {size: render(renderer, size, folder) for size in TRUE_COLOUR_SIZES}
        for size in PALETTE_SIZES:
            entries.append((size, 8, palette_bitmap(rgba_pixels(pngs[size], size, True), size)))
        for size in TRUE_COLOUR_SIZES:
            if size == 256:
                # The largest picture is stored as PNG, as Windows expects.
                with open(pngs[size], "rb") as f:
                    entries.append((size, 32, f.read()))
            else:
                rows = rgba_pixels(pngs[size], size, False)
                entries.append((size, 32, true_colour_bitmap(rows, size)))

    header = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(header) + 16 * len(entries)
    directory = b""
    for size, bits, data in entries:
        side = 0 if size == 256 else size
        directory += struct.pack("<BBBBHHII", side, side, 0, 0, 1, bits, len(data), offset)
        offset += len(data)
    target = os.path.join(HERE, "velmoro.ico")
    with open(target, "wb") as f:
        f.write(header + directory + b"".join(data for _, _, data in entries))
    print(f"wrote {target}")


if __name__ == "__main__":
    main()
