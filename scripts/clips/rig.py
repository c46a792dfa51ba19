"""The humanoid rig as the game defines it (read from src/platform/anim/HumanoidRig.h, so the
clip tools never drift from the C++ table), with the rotation maths the clips need: Euler angles in
degrees applied z, then x, then y (q = qY * qX * qZ), y up, the character facing +z."""
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
HEADER = os.path.join(ROOT, "src", "platform", "anim", "HumanoidRig.h")


def _vec(text):
    return tuple(float(v.strip().rstrip("f")) for v in text.split(","))


def load_bones():
    """[(name, parent or None, rest, part_center, part_size)] in the header's order."""
    text = open(HEADER).read()
    pattern = re.compile(
        r'\{"([^"]+)",\s*(nullptr|"[^"]+"),\s*\{([^}]*)\},\s*\{([^}]*)\},\s*\{([^}]*)\}\}')
    bones = []
    for name, parent, rest, center, size in pattern.findall(text):
        bones.append((name, None if parent == "nullptr" else parent.strip('"'), _vec(rest),
                      _vec(center), _vec(size)))
    if not bones:
        raise SystemExit("no bones found in " + HEADER)
    return bones


BONES = load_bones()
BONE_NAMES = [b[0] for b in BONES]
REST = {b[0]: b[2] for b in BONES}
PARENT = {b[0]: b[1] for b in BONES}


# --- quaternions (w, x, y, z) ---

def q_axis(axis, degrees):
    half = math.radians(degrees) / 2
    s = math.sin(half)
    return (math.cos(half), axis[0] * s, axis[1] * s, axis[2] * s)


def q_mul(a, b):
    aw, ax, ay, az = a
    bw, bx, by, bz = b
    return (aw * bw - ax * bx - ay * by - az * bz,
            aw * bx + ax * bw + ay * bz - az * by,
            aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw)


def q_euler(e):
    qx = q_axis((1, 0, 0), e[0])
    qy = q_axis((0, 1, 0), e[1])
    qz = q_axis((0, 0, 1), e[2])
    return q_mul(qy, q_mul(qx, qz))


def q_rotate(q, v):
    w, x, y, z = q
    p = (0.0, v[0], v[1], v[2])
    r = q_mul(q_mul(q, p), (w, -x, -y, -z))
    return (r[1], r[2], r[3])


def q_slerp(a, b, t):
    dot = sum(x * y for x, y in zip(a, b))
    if dot < 0:
        b = tuple(-x for x in b)
        dot = -dot
    if dot > 0.9995:
        r = tuple(x + (y - x) * t for x, y in zip(a, b))
    else:
        theta = math.acos(min(1.0, dot))
        s = math.sin(theta)
        wa = math.sin((1 - t) * theta) / s
        wb = math.sin(t * theta) / s
        r = tuple(wa * x + wb * y for x, y in zip(a, b))
    n = math.sqrt(sum(x * x for x in r))
    return tuple(x / n for x in r)


def q_angle(a, b):
    """Angle in degrees between two rotations."""
    dot = abs(sum(x * y for x, y in zip(a, b)))
    return math.degrees(2 * math.acos(min(1.0, dot)))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def world_pose(local):
    """local: {bone: (rotation quat, position)} for every bone. Returns {bone: (world rotation,
    world position)} with the character root at the origin, unrotated."""
    out = {}
    for name in BONE_NAMES:
        rotation, position = local[name]
        parent = PARENT[name]
        if parent is None:
            out[name] = (rotation, position)
        else:
            prot, ppos = out[parent]
            out[name] = (q_mul(prot, rotation), add(ppos, q_rotate(prot, position)))
    return out
