#!/usr/bin/env python3
"""Draws Stairblade's icon, the blade of the launch splash on its glow, as the SVG and the PNGs in
assets/icons/ (the window's icon and the desktop's, installed into the hicolor theme). Run it
after changing the shapes below; it needs nothing beyond Python 3."""
import math
import os
import struct
import zlib

SIZE = 512  # the design's own units: a 512 x 512 canvas, y down
PNG_SIZES = [16, 24, 32, 48, 64, 128, 192, 256, 512]  # 192: the web manifest

# Rounded rectangles in the blade's frame (x right, y down, the blade pointing up), then placed
# by BLADE_* below: the blade, its bright edge, the handle, the guard.
BLADE_PARTS = [
    # x, y, width, height, corner radius, colour
    (-55, -250, 110, 500, 55, "#dbe6f5"),
    (-55, -230, 55, 460, 27.5, "#ffffff"),
    (-35, 265, 70, 150, 30, "#9e2e29"),
    (-110, 228, 220, 44, 22, "#ffc229"),
]
BLADE_ANGLE = -35.0  # degrees, clockwise on screen: the tip leans left as on the splash
BLADE_SCALE = 0.6
BLADE_SHIFT = -82.5  # along the blade, so blade and handle together sit in the middle
BACKGROUND = (16, 16, 480, 480, 104, "#1f2442")
GLOW = (256, 256, 208, "#38426f")


def rgb(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))


def rounded_box_distance(px, py, x, y, w, h, r):
    cx, cy = x + w / 2, y + h / 2
    qx = abs(px - cx) - (w / 2 - r)
    qy = abs(py - cy) - (h / 2 - r)
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def to_blade(px, py):
    """A canvas point in the blade's own frame."""
    a = math.radians(-BLADE_ANGLE)
    dx, dy = px - SIZE / 2, py - SIZE / 2
    bx = (dx * math.cos(a) - dy * math.sin(a)) / BLADE_SCALE
    by = (dx * math.sin(a) + dy * math.cos(a)) / BLADE_SCALE - BLADE_SHIFT
    return bx, by


def shapes():
    """(distance function in canvas units, colour) from the bottom up."""
    x, y, w, h, r, colour = BACKGROUND
    yield (lambda px, py: rounded_box_distance(px, py, x, y, w, h, r)), colour
    cx, cy, radius, colour = GLOW
    yield (lambda px, py: math.hypot(px - cx, py - cy) - radius), colour
    for part in BLADE_PARTS:
        bx, by, bw, bh, br, colour = part

        def blade_part(px, py, bx=bx, by=by, bw=bw, bh=bh, br=br):
            qx, qy = to_blade(px, py)
            return rounded_box_distance(qx, qy, bx, by, bw, bh, br) * BLADE_SCALE
        yield blade_part, colour


def render(pixels):
    scale = SIZE / pixels
    drawn = list(shapes())
    rows = []
    for j in range(pixels):
        row = bytearray([0])
        for i in range(pixels):
            px, py = (i + 0.5) * scale, (j + 0.5) * scale
            r = g = b = a = 0.0
            for distance, colour in drawn:
                # Coverage of the pixel from the distance to the edge, in pixels.
                cover = min(max(0.5 - distance(px, py) / scale, 0.0), 1.0)
                if cover <= 0.0:
                    continue
                cr, cg, cb = (c / 255.0 for c in rgb(colour))
                r, g, b = (cr * cover + r * a * (1 - cover), cg * cover + g * a * (1 - cover),
                           cb * cover + b * a * (1 - cover))
                a = cover + a * (1 - cover)
                if a > 0:
                    r, g, b = r / a, g / a, b / a
            row += bytes(int(round(v * 255)) for v in (r, g, b, a))
        rows.append(bytes(row))
    return rows


def write_png(path, pixels, rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", pixels, pixels, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                  chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def write_svg(path):
    x, y, w, h, r, colour = BACKGROUND
    cx, cy, radius, glow = GLOW
    parts = "\n".join(
        f'    <rect x="{bx}" y="{by}" width="{bw}" height="{bh}" rx="{br}" fill="{c}"/>'
        for bx, by, bw, bh, br, c in BLADE_PARTS)
    with open(path, "w") as out:
        out.write(f'''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">
  <title>Stairblade</title>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{colour}"/>
  <circle cx="{cx}" cy="{cy}" r="{radius}" fill="{glow}"/>
  <g transform="translate({SIZE / 2:g} {SIZE / 2:g}) rotate({BLADE_ANGLE:g}) scale({BLADE_SCALE:g}) translate(0 {BLADE_SHIFT:g})">
{parts}
  </g>
</svg>
''')


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "icons")
    os.makedirs(folder, exist_ok=True)
    write_svg(os.path.join(folder, "stairblade.svg"))
    for pixels in PNG_SIZES:
        write_png(os.path.join(folder, f"stairblade-{pixels}.png"), pixels, render(pixels))


if __name__ == "__main__":
    main()
