#!/usr/bin/env python3
"""Draws frames of character clips from assets/clips/ as flat-shaded box figures into PNG files,
to check by eye that each clip reads as what it is named. Left limbs are blue, right limbs red.
Each clip gets two rows of frames spread over its length: a three-quarter front view and a view
from the character's right side.

    python3 scripts/clips/preview_clips.py [OUT_DIR] [CLIP ...]     (default: build/clip-preview)
"""
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rig import (BONES, BONE_NAMES, REST, ROOT, add, q_euler, q_rotate,  # noqa: E402
                 q_slerp, world_pose)

FRAME_W, FRAME_H, FRAMES = 120, 150, 8
SCALE = 62.0  # pixels per metre
VIEWS = [(35.0, 12.0), (90.0, 0.0)]  # (yaw, pitch) of the eye around the character


def sample(track, time):
    keys = track["keys"]
    if time <= keys[0]["time"] or len(keys) == 1:
        return keys[0]
    if time >= keys[-1]["time"]:
        return keys[-1]
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= time <= b["time"]:
            t = (time - a["time"]) / (b["time"] - a["time"])
            out = {"rotation_q": q_slerp(q_euler(a["rotation"]), q_euler(b["rotation"]), t)}
            if "position" in a:
                out["position"] = [x + (y - x) * t for x, y in zip(a["position"], b["position"])]
            return out
    return keys[-1]


def local_pose(clip, time):
    local = {name: ((1.0, 0.0, 0.0, 0.0), REST[name]) for name in BONE_NAMES}
    for track in clip["tracks"]:
        key = sample(track, time)
        rotation = key.get("rotation_q") or q_euler(key["rotation"])
        local[track["bone"]] = (rotation, tuple(key.get("position", REST[track["bone"]])))
    return local


def colour(name):
    if name.endswith(".L"):
        return (70, 110, 220)
    if name.endswith(".R"):
        return (220, 80, 70)
    if name in ("Head", "Neck"):
        return (235, 190, 150)
    return (120, 170, 110)


def boxes(world):
    parts = []
    for name, _parent, _rest, centre, size in BONES:
        rotation, position = world[name]
        parts.append((name, rotation, position, centre, size))
        if name == "Head":
            nose = (centre[0], centre[1] - 0.01, centre[2] + size[2] / 2)
            parts.append(("Nose", rotation, position, nose, (0.05, 0.06, 0.06)))
    faces = []
    for name, rotation, position, centre, size in parts:
        corners = {}
        for sx in (-1, 1):
            for sy in (-1, 1):
                for sz in (-1, 1):
                    local = (centre[0] + sx * size[0] / 2, centre[1] + sy * size[1] / 2,
                             centre[2] + sz * size[2] / 2)
                    corners[(sx, sy, sz)] = add(position, q_rotate(rotation, local))
        for axis in range(3):
            for sign in (-1, 1):
                quad = []
                for u, v in ((-1, -1), (-1, 1), (1, 1), (1, -1)):
                    key = [0, 0, 0]
                    key[axis] = sign
                    others = [i for i in range(3) if i != axis]
                    key[others[0]], key[others[1]] = u, v
                    quad.append(corners[tuple(key)])
                normal = [0.0, 0.0, 0.0]
                normal[axis] = float(sign)
                faces.append((colour("Head" if name == "Nose" else name), quad,
                              q_rotate(rotation, tuple(normal))))
    return faces


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def view_transform(yaw, pitch):
    """A camera around the figure as the game's renderer sees the world (a camera looks along its
    +z with +x to its right): yaw 0 stands in front of the figure, yaw 90 at its right side."""
    eye = (math.sin(math.radians(yaw)) * math.cos(math.radians(pitch)), math.sin(math.radians(pitch)),
           math.cos(math.radians(yaw)) * math.cos(math.radians(pitch)))
    forward = tuple(-c for c in eye)
    right = cross((0.0, 1.0, 0.0), forward)
    length = math.sqrt(sum(c * c for c in right))
    right = tuple(c / length for c in right)
    up = cross(forward, right)

    def apply(p):
        return (sum(a * b for a, b in zip(p, right)), sum(a * b for a, b in zip(p, up)),
                sum(a * b for a, b in zip(p, forward)))
    return apply


def fill(image, width, ox, oy, points, rgb):
    ys = [p[1] for p in points]
    for y in range(max(0, int(min(ys))), min(FRAME_H - 1, int(max(ys)) + 1)):
        yc = y + 0.5
        xs = []
        n = len(points)
        for i in range(n):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % n]
            if (y1 <= yc < y2) or (y2 <= yc < y1):
                xs.append(x1 + (yc - y1) * (x2 - x1) / (y2 - y1))
        if len(xs) < 2:
            continue
        for x in range(max(0, int(min(xs) + 0.5)), min(FRAME_W, int(max(xs) + 0.5))):
            i = ((oy + y) * width + ox + x) * 3
            image[i:i + 3] = bytes(rgb)


def draw_frame(image, width, ox, oy, world, view):
    apply = view_transform(*view)
    light = (0.3, 0.7, -0.65)  # towards the light: above and behind the eye
    for x in range(FRAME_W):  # ground line
        for y in range(int(FRAME_H - 12), FRAME_H):
            i = ((oy + y) * width + ox + x) * 3
            image[i:i + 3] = bytes((215, 215, 205))
    drawn = []
    for rgb, quad, normal in boxes(world):
        eye = [apply(p) for p in quad]
        n = apply(normal)
        if n[2] >= 0:  # faces away from the eye
            continue
        shade = 0.45 + 0.55 * max(0.0, n[0] * light[0] + n[1] * light[1] + n[2] * light[2])
        depth = sum(p[2] for p in eye) / 4
        pts = [(FRAME_W / 2 + p[0] * SCALE, FRAME_H - 12 - p[1] * SCALE) for p in eye]
        drawn.append((depth, pts, tuple(min(255, int(c * shade)) for c in rgb)))
    for depth, pts, rgb in sorted(drawn, key=lambda d: -d[0]):
        fill(image, width, ox, oy, pts, rgb)


def write_png(path, width, height, rgb):
    raw = b"".join(b"\x00" + bytes(rgb[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0,
                                                              0, 0))
           + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def render(clip):
    """The clip's rows of frames as (width, height, rgb bytes)."""
    width, height = FRAME_W * FRAMES, FRAME_H * len(VIEWS)
    image = bytearray(b"\xff" * (width * height * 3))
    last = clip["length"] if not clip["loop"] else clip["length"] * (FRAMES - 1) / FRAMES
    for f in range(FRAMES):
        time = last * f / (FRAMES - 1)
        world = world_pose(local_pose(clip, time))
        for v, view in enumerate(VIEWS):
            draw_frame(image, width, f * FRAME_W, v * FRAME_H, world, view)
    for x in range(width):  # a rule between the views
        i = (FRAME_H * width + x) * 3
        image[i:i + 3] = b"\x99\x99\x99"
    return width, height, image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "clip-preview")
    names = sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    folder = os.path.join(ROOT, "assets", "clips")
    files = sorted(f for f in os.listdir(folder)
                   if f.endswith(".json") and (not names or f[:-5] in names))
    if names:
        files.sort(key=lambda f: names.index(f[:-5]))
    sheet, sheets = [], 0
    for n, file in enumerate(files):
        with open(os.path.join(folder, file)) as f:
            clip = json.load(f)
        width, height, image = render(clip)
        write_png(os.path.join(out, file[:-5] + ".png"), width, height, image)
        # Sheets of three clips, separated by a dark rule, for looking through them quickly.
        sheet += [image, b"\x30" * (width * 3 * 4)]
        if len(sheet) == 6 or n + 1 == len(files):
            data = b"".join(sheet)
            write_png(os.path.join(out, "sheet%02d.png" % sheets), width,
                      len(data) // (width * 3), data)
            sheet, sheets = [], sheets + 1
    print("previews in " + out)


if __name__ == "__main__":
    main()
