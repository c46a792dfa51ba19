#!/usr/bin/env python3
"""Writes the 26 character clips to assets/clips/<NAME>.json, one per animation type, in the
order of the game's ANIMATION_TYPE. Each clip is a list of whole-body key poses; every bone gets a
track in every clip, so switching clips never leaves a limb where the last clip put it.

Pose vocabulary (degrees; the character faces +z, its left is -x):
  arm(side, fwd, out, inward)  upper arm raised forward / out to the side / swung across the body
  elbow(bend)                  forearm bent forward from the upper arm
  leg(side, fwd, out)          thigh raised forward / out to the side
  knee(bend)                   shin bent back;  foot: x > 0 points the toes down
  Spine, Chest, Neck, Head     x > 0 leans forward, y > 0 turns to the right, z > 0 tips left
  "pos"                        hips offset from rest (x, y, z) in metres
  grounded(pose, ...)          bends the legs so the ankles reach given points (two-bone IK)

Run:  python3 scripts/clips/make_clips.py        (then commit assets/clips/)
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from rig import BONE_NAMES, REST, ROOT  # noqa: E402

OUT = os.path.join(ROOT, "assets", "clips")
THIGH = -REST["LowerLeg.L"][1]
SHIN = -REST["Foot.L"][1]
HIP_DROP = -REST["UpperLeg.L"][1]
ANKLE_REST_Y = REST["Hips"][1] - HIP_DROP - THIGH - SHIN

# ANIMATION_TYPE order: entry k is the clip of value k.
ORDER = ["IDLE", "SCARED", "POINT_GUN", "HURT", "FALL_BACK", "CLAP", "GIVE_CPR", "RECEIVE_CPR",
         "RUN", "SIT", "WAVE", "AIM_IDLE", "JUMP", "JOG", "TALK1", "TALK2", "TALK3", "TALK4",
         "TALK5", "INSULT", "STRONG_GESTURE", "TAUNT1", "TAUNT2", "TAUNT3", "PAIN", "JOYFUL_JUMP"]


# --- pose vocabulary ---

def side_sign(side):
    return 1.0 if side == "L" else -1.0


def arm(side, fwd=0.0, out=0.0, inward=0.0):
    s = side_sign(side)
    return (-fwd, inward * s, -out * s)


def leg(side, fwd=0.0, out=0.0):
    s = side_sign(side)
    return (-fwd, 0.0, -out * s)


def elbow(bend, swing=0.0, side="L"):
    """Forearm bent forward by `bend`; `swing` turns it out (+) or in (-) in the arm's plane."""
    return (-bend, 0.0, -swing * side_sign(side))


def knee(bend):
    return (bend, 0.0, 0.0)


def pose(*parts, **bones):
    """Merges dicts and keyword bones (UpperArm_L for UpperArm.L) into one pose."""
    out = {}
    for part in parts:
        out.update(part)
    for key, value in bones.items():
        out[key.replace("_L", ".L").replace("_R", ".R")] = value
    return out


def mirror(p):
    """The same pose with left and right swapped."""
    out = {}
    for name, value in p.items():
        if name == "pos":
            out[name] = (-value[0], value[1], value[2])
            continue
        other = name.replace(".L", ".#").replace(".R", ".L").replace(".#", ".R")
        out[other] = (value[0], -value[1], -value[2])
    return out


def both_arms(fwd=0.0, out=0.0, inward=0.0, bend=0.0, swing=0.0):
    return {"UpperArm.L": arm("L", fwd, out, inward), "UpperArm.R": arm("R", fwd, out, inward),
            "LowerArm.L": elbow(bend, swing, "L"), "LowerArm.R": elbow(bend, swing, "R")}


def hands_on_hips(lean_back=0.0):
    """Elbows out, hands resting on the hips."""
    return {"UpperArm.L": (15.0 + lean_back, 0.0, -38.0), "LowerArm.L": (-10.0, 0.0, 85.0),
            "Hand.L": (0.0, 0.0, 20.0),
            "UpperArm.R": (15.0 + lean_back, 0.0, 38.0), "LowerArm.R": (-10.0, 0.0, -85.0),
            "Hand.R": (0.0, 0.0, -20.0)}


RELAXED = both_arms(out=6.0, bend=10.0)


def leg_ik(hip_y, hip_z, pitch, ankle_y, ankle_z):
    """Thigh, knee and foot x angles that put the ankle at (ankle_y, ankle_z) from a hip joint
    at (hip_y, hip_z), with the pelvis pitched by `pitch`, the knee forward and the foot flat."""
    dy = ankle_y - hip_y
    dz = ankle_z - hip_z
    reach = min(math.hypot(dy, dz), THIGH + SHIN - 1e-4)
    toward = math.atan2(dz, -dy)  # forward angle of the hip-to-ankle line from straight down
    cos_a = (THIGH ** 2 + reach ** 2 - SHIN ** 2) / (2 * THIGH * reach)
    cos_k = (THIGH ** 2 + SHIN ** 2 - reach ** 2) / (2 * THIGH * SHIN)
    thigh = toward + math.acos(max(-1.0, min(1.0, cos_a)))
    bend = math.pi - math.acos(max(-1.0, min(1.0, cos_k)))
    shin = thigh - bend
    thigh, bend, shin = math.degrees(thigh), math.degrees(bend), math.degrees(shin)
    return (-thigh - pitch, 0.0, 0.0), (bend, 0.0, 0.0), (shin, 0.0, 0.0)


def grounded(p, left=(0.0, 0.0), right=(0.0, 0.0), ankle_y=None):
    """Bends both legs so the ankles stand at the given (x ignored) z offsets on the ground (or
    at ankle_y), whatever the hips' offset and pitch in `p`."""
    p = dict(p)
    offset = p.get("pos", (0.0, 0.0, 0.0))
    pitch = p.get("Hips", (0.0, 0.0, 0.0))[0]
    hips_y = REST["Hips"][1] + offset[1]
    hip_y = hips_y - HIP_DROP * math.cos(math.radians(pitch))
    hip_z = offset[2] - HIP_DROP * math.sin(math.radians(pitch))
    target_y = ANKLE_REST_Y if ankle_y is None else ankle_y
    for side, (dz, lift) in (("L", left), ("R", right)):
        thigh, bend, foot = leg_ik(hip_y, hip_z, pitch, target_y + lift, offset[2] + dz)
        old = p.get("UpperLeg." + side, (0.0, 0.0, 0.0))
        p["UpperLeg." + side] = (thigh[0], old[1], old[2])
        p["LowerLeg." + side] = bend
        p["Foot." + side] = foot
    return p


def clip(name, length, keys, loop=True):
    """keys: [(fraction of the length, pose)]. A looping clip ends on its first pose."""
    keys = sorted(keys, key=lambda k: k[0])
    if loop and keys[-1][0] < 1.0:
        keys.append((1.0, keys[0][1]))
    return {"name": name, "length": length, "loop": loop,
            "keys": [(round(f * length, 4), p) for f, p in keys]}


# --- the clips ---

def idle():
    base = pose(RELAXED)
    inhale = pose(base, Chest=(-2.5, 0, 0), Spine=(1, 0, 0), Head=(-2, 12, 0),
                  UpperArm_L=arm("L", out=8), UpperArm_R=arm("R", out=8),
                  Hips=(0, 0, 1.5), pos=(0.01, 0.005, 0))
    exhale = pose(base, Chest=(1, 0, 0), Head=(1, -9, 1), Hips=(0, 0, -1),
                  pos=(-0.008, -0.004, 0))
    return clip("IDLE", 3.0, [(0, base), (0.35, inhale), (0.7, exhale)])


def scared():
    crouch = pose(Spine=(16, 0, 0), Chest=(16, 0, 0), Neck=(10, 0, 0), Head=(12, 0, 0),
                  UpperArm_L=arm("L", fwd=105, out=12, inward=28), LowerArm_L=elbow(125),
                  UpperArm_R=arm("R", fwd=105, out=12, inward=28), LowerArm_R=elbow(125),
                  UpperLeg_L=leg("L", out=5), UpperLeg_R=leg("R", out=5), pos=(0, -0.14, -0.03))
    crouch = grounded(crouch, left=(0.03, 0), right=(0.01, 0))
    shake_a = pose(crouch, Head=(12, 9, 2), Chest=(17, 0, 2),
                   UpperArm_L=arm("L", fwd=110, out=12, inward=30),
                   pos=(0.006, -0.135, -0.03))
    shake_b = pose(crouch, Head=(14, -9, -2), Chest=(15, 0, -2),
                   UpperArm_R=arm("R", fwd=110, out=12, inward=30),
                   pos=(-0.006, -0.145, -0.03))
    peek = pose(crouch, Head=(2, 25, 0), Neck=(4, 5, 0),
                UpperArm_L=arm("L", fwd=90, out=14, inward=24), LowerArm_L=elbow(110))
    return clip("SCARED", 1.2, [(0, crouch), (0.125, shake_a), (0.25, shake_b),
                                (0.375, shake_a), (0.5, peek), (0.625, peek),
                                (0.75, shake_b), (0.875, shake_a)])


def point_gun():
    aim = pose(Chest=(0, -14, 0), Spine=(0, -4, 0), Head=(-3, 16, 0), Neck=(0, 2, 0),
               UpperArm_R=arm("R", fwd=90, inward=14), LowerArm_R=elbow(0), Hand_R=(-5, 0, 0),
               UpperArm_L=arm("L", fwd=-12, out=10), LowerArm_L=elbow(20),
               UpperLeg_L=leg("L", fwd=8, out=7), UpperLeg_R=leg("R", fwd=-8, out=7),
               Hips=(0, -8, 0), pos=(0, -0.02, 0))
    aim = grounded(aim, left=(0.1, 0), right=(-0.1, 0))
    jab = pose(aim, UpperArm_R=arm("R", fwd=100, inward=14), Chest=(8, -18, 0), Head=(4, 18, 0),
               Spine=(4, -4, 0), LowerArm_R=elbow(-4))
    sway = pose(aim, UpperArm_R=arm("R", fwd=88, inward=12), Chest=(-1, -12, 0),
                Hips=(0, -7, 1), pos=(0.01, -0.02, 0))
    return clip("POINT_GUN", 2.0, [(0, aim), (0.3, sway), (0.4, jab), (0.5, aim), (0.55, jab),
                                   (0.65, aim), (0.85, sway)])


def hurt():
    stand = pose(RELAXED)
    recoil = pose(Spine=(-14, 0, 0), Chest=(-14, 0, 0), Neck=(-8, 0, 0), Head=(-20, 0, 0),
                  UpperArm_L=arm("L", fwd=35, out=40), LowerArm_L=elbow(35),
                  UpperArm_R=arm("R", fwd=35, out=40), LowerArm_R=elbow(35),
                  pos=(0, -0.03, -0.07))
    recoil = grounded(recoil, left=(0.06, 0), right=(0.02, 0))
    hunch = pose(Spine=(26, 0, 0), Chest=(20, 0, 0), Neck=(6, 0, 0), Head=(14, 0, 0),
                 UpperArm_L=arm("L", fwd=30, inward=38), LowerArm_L=elbow(100),
                 UpperArm_R=arm("R", fwd=30, inward=38), LowerArm_R=elbow(95),
                 Hips=(8, 0, 0), pos=(0, -0.08, -0.1))
    hunch = grounded(hunch, left=(0.04, 0), right=(-0.06, 0))
    recover = pose(RELAXED, Spine=(10, 0, 0), Chest=(6, 0, 0), Head=(4, 0, 0),
                   UpperArm_L=arm("L", fwd=20, inward=25), LowerArm_L=elbow(70),
                   pos=(0, -0.02, -0.1))
    recover = grounded(recover, left=(0.0, 0), right=(-0.06, 0))
    return clip("HURT", 1.0, [(0, stand), (0.12, recoil), (0.4, hunch), (0.7, hunch),
                              (1.0, recover)], loop=False)


def fall_back():
    stand = pose(RELAXED)
    stagger = pose(Spine=(-16, 0, 0), Chest=(-10, 0, 0), Head=(-18, 0, 0),
                   UpperArm_L=arm("L", fwd=70, out=25), LowerArm_L=elbow(20),
                   UpperArm_R=arm("R", fwd=60, out=30), LowerArm_R=elbow(30),
                   pos=(0, -0.06, -0.1))
    stagger = grounded(stagger, left=(0.12, 0), right=(0.06, 0))
    sitting = pose(Hips=(-30, 0, 0), Spine=(-4, 0, 0), Chest=(-6, 0, 0), Head=(10, 0, 0),
                   UpperArm_L=arm("L", fwd=-35, out=35), LowerArm_L=elbow(10),
                   UpperArm_R=arm("R", fwd=-35, out=35), LowerArm_R=elbow(10),
                   UpperLeg_L=leg("L", fwd=55), LowerLeg_L=knee(50), Foot_L=(-20, 0, 0),
                   UpperLeg_R=leg("R", fwd=65), LowerLeg_R=knee(70), Foot_R=(-10, 0, 0),
                   pos=(0, -0.72, -0.3))
    sitting = grounded(sitting, left=(0.5, 0), right=(0.42, 0))
    flat = pose(Hips=(-88, 0, 0), Spine=(-2, 0, 0), Chest=(-2, 0, 0), Head=(-8, 0, 0),
                UpperArm_L=arm("L", out=70), LowerArm_L=elbow(15),
                UpperArm_R=arm("R", out=75), LowerArm_R=elbow(15),
                UpperLeg_L=leg("L", fwd=2, out=6), LowerLeg_L=knee(6), Foot_L=(-70, 0, 0),
                UpperLeg_R=leg("R", fwd=30, out=4), LowerLeg_R=knee(55), Foot_R=(-40, 0, 0),
                pos=(0, -0.83, -0.55))
    bounce = pose(flat, Head=(6, 0, 0), Chest=(4, 0, 0), UpperLeg_R=leg("R", fwd=40, out=4),
                  LowerLeg_R=knee(70), pos=(0, -0.81, -0.55))
    rest = pose(flat, Head=(-4, 10, 0), UpperArm_L=arm("L", out=80), LowerArm_L=elbow(25))
    return clip("FALL_BACK", 1.4, [(0, stand), (0.14, stagger), (0.36, sitting), (0.58, flat),
                                   (0.72, bounce), (1.0, rest)], loop=False)


def clap():
    apart = pose(both_arms(fwd=38, out=4, inward=6, bend=78), Hand_L=(0, 0, 10), Hand_R=(0, 0, -10),
                 Head=(-3, 0, 0), Chest=(-2, 0, 0))
    together = pose(both_arms(fwd=40, out=2, inward=40, bend=82), Hand_L=(0, 0, 0),
                    Hand_R=(0, 0, 0), Head=(3, 0, 0), Chest=(2, 0, 0), pos=(0, -0.01, 0))
    return clip("CLAP", 0.5, [(0, apart), (0.4, together), (0.5, together), (0.85, apart)])


def give_cpr():
    kneel = pose(Hips=(12, 0, 0), Spine=(26, 0, 0), Chest=(18, 0, 0), Neck=(8, 0, 0),
                 Head=(16, 0, 0),
                 UpperArm_L=arm("L", fwd=72, inward=16), LowerArm_L=elbow(4), Hand_L=(-50, 0, 0),
                 UpperArm_R=arm("R", fwd=72, inward=16), LowerArm_R=elbow(4), Hand_R=(-50, 0, 0),
                 UpperLeg_L=leg("L", fwd=-12 + 18, out=6), LowerLeg_L=knee(96), Foot_L=(70, 0, 0),
                 UpperLeg_R=leg("R", fwd=-12 + 18, out=6), LowerLeg_R=knee(96), Foot_R=(70, 0, 0),
                 pos=(0, -0.42, -0.08))
    push = pose(kneel, Hips=(17, 0, 0), Spine=(32, 0, 0), Chest=(23, 0, 0), Head=(24, 0, 0),
                UpperArm_L=arm("L", fwd=64, inward=16), UpperArm_R=arm("R", fwd=64, inward=16),
                UpperLeg_L=leg("L", fwd=2, out=6), UpperLeg_R=leg("R", fwd=2, out=6),
                pos=(0, -0.45, -0.07))
    return clip("GIVE_CPR", 0.5, [(0, kneel), (0.4, push), (0.55, push)])


def receive_cpr():
    lying = pose(Hips=(-90, 0, 0), Spine=(4, 0, 0), Chest=(0, 0, 0), Neck=(0, 0, 0),
                 Head=(-8, 8, 0),
                 UpperArm_L=arm("L", out=16), LowerArm_L=elbow(12),
                 UpperArm_R=arm("R", out=20), LowerArm_R=elbow(8),
                 UpperLeg_L=leg("L", out=5), Foot_L=(-70, 0, 0),
                 UpperLeg_R=leg("R", out=7), LowerLeg_R=knee(4), Foot_R=(-65, 0, 0),
                 pos=(0, -0.84, 0))
    pressed = pose(lying, Chest=(-6, 0, 0), Spine=(2, 0, 0), Head=(-13, 11, 0),
                   UpperArm_L=arm("L", out=19), UpperArm_R=arm("R", out=23),
                   LowerArm_L=elbow(18), pos=(0, -0.845, 0))
    return clip("RECEIVE_CPR", 0.5, [(0, lying), (0.4, pressed), (0.55, pressed)])


def stride(name, length, legs, knees, arms, elbows, bob, lean):
    """A running gait: contact with the left foot forward, passing, then the mirror half. `bob` is
    the hips' height offset at contact and at passing, so the feet meet the ground."""
    fwd, back = legs
    contact = pose(Spine=(lean, 0, 0), Chest=(lean * 0.4, -10, 0), Head=(-lean * 0.8, 8, 0),
                   Neck=(0, 2, 0), Hips=(0, 9, 0),
                   UpperLeg_L=leg("L", fwd=fwd), LowerLeg_L=knee(knees[0]), Foot_L=(-12, 0, 0),
                   UpperLeg_R=leg("R", fwd=-back), LowerLeg_R=knee(knees[1]), Foot_R=(25, 0, 0),
                   UpperArm_L=arm("L", fwd=-arms, out=8), LowerArm_L=elbow(elbows[0]),
                   UpperArm_R=arm("R", fwd=arms * 1.15, out=6, inward=10),
                   LowerArm_R=elbow(elbows[1]),
                   pos=(0, bob[0], 0))
    passing = pose(Spine=(lean, 0, 0), Chest=(lean * 0.4, 0, 0), Head=(-lean * 0.8, 0, 0),
                   UpperLeg_L=leg("L", fwd=-6), LowerLeg_L=knee(knees[0] + 8), Foot_L=(5, 0, 0),
                   UpperLeg_R=leg("R", fwd=fwd * 0.9), LowerLeg_R=knee(knees[2]),
                   Foot_R=(20, 0, 0),
                   UpperArm_L=arm("L", fwd=arms * 0.1, out=8), LowerArm_L=elbow(elbows[0]),
                   UpperArm_R=arm("R", fwd=arms * 0.2, out=6), LowerArm_R=elbow(elbows[1]),
                   pos=(0, bob[1], 0))
    return clip(name, length, [(0, contact), (0.25, passing), (0.5, mirror(contact)),
                               (0.75, mirror(passing))])


def run():
    return stride("RUN", 0.6, legs=(42, 30), knees=(15, 75, 105), arms=45, elbows=(85, 95),
                  bob=(-0.10, 0.01), lean=11)


def jog():
    return stride("JOG", 0.8, legs=(26, 18), knees=(10, 50, 70), arms=24, elbows=(88, 92),
                  bob=(-0.035, 0.02), lean=5)


def sit():
    seated = pose(Hips=(-12, 0, 0), Spine=(18, 0, 0), Chest=(10, 0, 0), Neck=(4, 0, 0),
                  Head=(0, 0, 0),
                  UpperArm_L=arm("L", fwd=55, out=4, inward=10), LowerArm_L=elbow(35),
                  UpperArm_R=arm("R", fwd=55, out=4, inward=10), LowerArm_R=elbow(35),
                  UpperLeg_L=leg("L", out=8), UpperLeg_R=leg("R", out=8),
                  pos=(0, -0.79, -0.05))
    seated = grounded(seated, left=(0.42, 0), right=(0.38, 0))
    look = pose(seated, Head=(-4, 20, 0), Chest=(7, 4, 0), UpperArm_R=arm("R", fwd=60, inward=10))
    breathe = pose(seated, Chest=(12, -3, 0), Head=(6, -12, 2))
    tap = grounded(pose(seated, Head=(2, -4, 0)), left=(0.42, 0), right=(0.40, 0.05))
    return clip("SIT", 4.0, [(0, seated), (0.25, look), (0.45, look), (0.6, tap), (0.65, seated),
                             (0.7, tap), (0.8, breathe)])


def wave():
    base = pose(RELAXED, Chest=(0, 0, 4), Head=(0, 0, 6), Spine=(0, 0, 1),
                UpperArm_R=(0, 0, 112), Hand_R=(0, 0, 0))
    out_ = pose(base, LowerArm_R=(0, 0, 42), Hand_R=(0, 0, -12))
    in_ = pose(base, UpperArm_R=(0, 0, 106), LowerArm_R=(0, 0, 96), Hand_R=(0, 0, 12),
               Head=(0, 4, 6))
    return clip("WAVE", 1.0, [(0, out_), (0.25, in_), (0.5, out_), (0.75, in_)])


def aim_idle():
    aim = pose(Chest=(2, -14, 0), Spine=(0, -4, 0), Neck=(4, 4, 0), Head=(10, 12, 0),
               UpperArm_R=arm("R", fwd=84, inward=18), LowerArm_R=elbow(12),
               UpperArm_L=arm("L", fwd=78, out=0, inward=46), LowerArm_L=elbow(34),
               UpperLeg_L=leg("L", out=6), UpperLeg_R=leg("R", out=6),
               Hips=(0, -10, 0), pos=(0, -0.05, 0))
    aim = grounded(aim, left=(0.14, 0), right=(-0.12, 0))
    breath = pose(aim, Chest=(0, -13, 0), UpperArm_R=arm("R", fwd=86, inward=18),
                  UpperArm_L=arm("L", fwd=80, inward=46), pos=(0.006, -0.048, 0),
                  Hips=(0, -10, 1.5))
    # Sweeping the aim a little to either side, the head following the sights.
    left = pose(breath, Chest=(1, -22, 0), Spine=(0, -7, 0), Head=(10, 13, 0))
    right = pose(aim, Chest=(2, -5, 0), Spine=(0, -1, 0), Head=(10, 11, 0))
    return clip("AIM_IDLE", 3.0, [(0, aim), (0.3, left), (0.45, left), (0.75, right),
                                  (0.88, right)])


def jump():
    stand = pose(RELAXED)
    crouch = grounded(pose(both_arms(fwd=-55, out=8, bend=15), Hips=(14, 0, 0), Spine=(20, 0, 0),
                           Chest=(10, 0, 0), Head=(-10, 0, 0), pos=(0, -0.3, -0.04)),
                      left=(0.02, 0), right=(0.02, 0))
    takeoff = pose(both_arms(fwd=150, out=10, bend=10), Spine=(-4, 0, 0), Head=(-10, 0, 0),
                   Foot_L=(35, 0, 0), Foot_R=(35, 0, 0), pos=(0, 0.12, 0))
    apex = pose(both_arms(fwd=165, out=18, bend=15), Spine=(4, 0, 0), Head=(-6, 0, 0),
                UpperLeg_L=leg("L", fwd=55), LowerLeg_L=knee(85), Foot_L=(15, 0, 0),
                UpperLeg_R=leg("R", fwd=50), LowerLeg_R=knee(90), Foot_R=(15, 0, 0),
                pos=(0, 0.5, 0))
    land = grounded(pose(both_arms(fwd=65, out=20, bend=20), Hips=(12, 0, 0), Spine=(16, 0, 0),
                         Chest=(6, 0, 0), pos=(0, -0.22, -0.03)),
                    left=(0.03, 0), right=(0.03, 0))
    return clip("JUMP", 1.2, [(0, stand), (0.22, crouch), (0.36, takeoff), (0.55, apex),
                              (0.74, land), (1.0, stand)], loop=False)


def joyful_jump():
    arms_up = both_arms(out=150, fwd=10, bend=12)
    crouch = grounded(pose(arms_up, Spine=(8, 0, 0), Head=(-8, 0, 0), Hips=(6, 0, 0),
                           pos=(0, -0.16, 0)), left=(0.02, 0), right=(0.02, 0))
    rise = pose(arms_up, Head=(-16, 0, 0), Chest=(-6, 0, 0), Foot_L=(30, 0, 0),
                Foot_R=(30, 0, 0), pos=(0, 0.14, 0))
    apex = pose(both_arms(out=165, fwd=5, bend=30), Head=(-22, 0, 0), Chest=(-8, 0, 0),
                UpperLeg_L=leg("L", fwd=30, out=6), LowerLeg_L=knee(70), Foot_L=(20, 0, 0),
                UpperLeg_R=leg("R", fwd=24, out=6), LowerLeg_R=knee(80), Foot_R=(20, 0, 0),
                pos=(0, 0.38, 0))
    fall = pose(arms_up, Head=(-12, 0, 0), Foot_L=(20, 0, 0), Foot_R=(20, 0, 0), pos=(0, 0.08, 0))
    return clip("JOYFUL_JUMP", 0.8, [(0, crouch), (0.2, rise), (0.45, apex), (0.7, fall),
                                     (0.82, crouch)])


def talk1():
    base = pose(RELAXED, UpperArm_R=arm("R", fwd=24, out=6, inward=8), LowerArm_R=elbow(82),
                Hand_R=(-10, 0, 0))
    out_ = pose(base, UpperArm_R=arm("R", fwd=32, out=12), LowerArm_R=elbow(60, swing=18, side="R"),
                Head=(5, 4, 0), Chest=(0, 5, 0))
    in_ = pose(base, LowerArm_R=elbow(92, swing=-10, side="R"), Head=(-2, -3, 0),
               Chest=(1, -3, 0))
    return clip("TALK1", 2.4, [(0, base), (0.18, out_), (0.33, in_), (0.5, out_), (0.62, base),
                               (0.8, in_)])


def talk2():
    close = pose(both_arms(fwd=22, out=10, bend=78), Head=(2, 0, 0), Hand_L=(-20, 0, 0),
                 Hand_R=(-20, 0, 0))
    spread = pose(both_arms(fwd=26, out=22, bend=72, swing=34), Head=(-3, 0, 3), Chest=(-3, 0, 0),
                  Hand_L=(-30, 0, 0), Hand_R=(-30, 0, 0))
    shrug = pose(both_arms(fwd=20, out=30, bend=80, swing=48), Neck=(-8, 0, 0), Head=(-2, 0, -8),
                 Chest=(-5, 0, 0), pos=(0, 0.01, 0))
    return clip("TALK2", 2.6, [(0, close), (0.2, spread), (0.4, close), (0.62, shrug),
                               (0.78, shrug)])


def talk3():
    crossed = pose(UpperArm_L=arm("L", fwd=22, out=6, inward=66), LowerArm_L=elbow(100),
                   UpperArm_R=arm("R", fwd=30, out=8, inward=62), LowerArm_R=elbow(95),
                   Chest=(-3, 0, 0), Hips=(0, 0, 3), pos=(0.03, 0, 0),
                   UpperLeg_L=leg("L", out=4), UpperLeg_R=leg("R", out=-1))
    shake_l = pose(crossed, Head=(2, -16, 0))
    shake_r = pose(crossed, Head=(2, 16, 0))
    lean = pose(crossed, Hips=(0, 0, -3), pos=(-0.03, 0, 0), Head=(-4, 0, -5),
                UpperLeg_L=leg("L", out=-1), UpperLeg_R=leg("R", out=4))
    return clip("TALK3", 3.0, [(0, crossed), (0.12, shake_l), (0.24, shake_r), (0.36, shake_l),
                               (0.48, crossed), (0.65, lean), (0.85, lean)])


def talk4():
    point = pose(hands_on_hips(), UpperArm_L=arm("L", fwd=50, out=22), LowerArm_L=elbow(112),
                 Hand_L=(0, 0, 0), Chest=(0, 8, 0), Head=(0, -6, 0))
    jab = pose(point, UpperArm_L=arm("L", fwd=58, out=22), LowerArm_L=elbow(98), Head=(8, -6, 0),
               Chest=(4, 8, 0))
    return clip("TALK4", 2.0, [(0, point), (0.15, jab), (0.3, point), (0.45, jab),
                               (0.6, point), (0.8, point)])


def talk5():
    turned = pose(Spine=(0, 10, 0), Chest=(0, 22, 0), Neck=(0, 6, 0), Head=(0, 16, 0),
                  UpperArm_L=(15, 0, -38), LowerArm_L=(-10, 0, 85), Hand_L=(0, 0, 20),
                  UpperArm_R=arm("R", fwd=48, inward=25), LowerArm_R=elbow(35),
                  Hips=(0, 6, 0))
    sweep = pose(turned, UpperArm_R=arm("R", fwd=52, out=30, inward=-35), LowerArm_R=elbow(20),
                 Head=(4, 22, 0), Chest=(0, 26, 0))
    back = pose(turned, UpperArm_R=arm("R", fwd=40, inward=10), LowerArm_R=elbow(70),
                Head=(-3, 12, 0))
    return clip("TALK5", 3.0, [(0, turned), (0.3, sweep), (0.5, sweep), (0.75, back)])


def insult():
    ready = pose(Spine=(8, 0, 0), Chest=(4, 0, 0), Neck=(-6, 0, 0), Head=(-10, 0, 0),
                 UpperArm_R=arm("R", fwd=55, out=30), LowerArm_R=elbow(15),
                 UpperArm_L=arm("L", fwd=30, inward=20), LowerArm_L=elbow(40))
    jerk = pose(ready, UpperArm_R=arm("R", fwd=62, out=34), LowerArm_R=elbow(140),
                UpperArm_L=arm("L", fwd=52, inward=58), LowerArm_L=elbow(82), Chest=(10, 0, 0),
                Head=(-14, 0, 0), pos=(0, -0.01, 0.03))
    return clip("INSULT", 1.2, [(0, ready), (0.2, jerk), (0.55, jerk), (0.75, ready)])


def strong_gesture():
    flex = pose(UpperArm_L=(0, 0, -90), LowerArm_L=(0, 0, -95), Hand_L=(0, 0, -10),
                UpperArm_R=(0, 0, 90), LowerArm_R=(0, 0, 95), Hand_R=(0, 0, 10),
                Chest=(-6, 0, 0), Head=(-6, 0, 0),
                UpperLeg_L=leg("L", out=10), UpperLeg_R=leg("R", out=10), pos=(0, -0.04, 0))
    flex = grounded(flex, left=(0.0, 0), right=(0.0, 0))
    squeeze = pose(flex, UpperArm_L=(0, 0, -100), LowerArm_L=(0, 0, -118),
                   UpperArm_R=(0, 0, 100), LowerArm_R=(0, 0, 118), Chest=(-10, 0, 0),
                   Head=(-10, 0, 0), Neck=(-4, 0, 0))
    ease = pose(flex, UpperArm_L=(0, 0, -84), LowerArm_L=(0, 0, -80), UpperArm_R=(0, 0, 84),
                LowerArm_R=(0, 0, 80), Chest=(-3, 0, 0))
    return clip("STRONG_GESTURE", 1.6, [(0, flex), (0.2, squeeze), (0.4, squeeze), (0.55, ease),
                                        (0.72, squeeze), (0.85, squeeze)])


def taunt1():
    wide = grounded(pose(UpperLeg_L=leg("L", out=12), UpperLeg_R=leg("R", out=12),
                         Chest=(-7, 0, 0), Head=(-9, 0, 0), pos=(0, -0.06, 0),
                         **{"UpperArm.L": arm("L", fwd=50, out=16),
                            "UpperArm.R": arm("R", fwd=50, out=16),
                            "LowerArm.L": elbow(18), "LowerArm.R": elbow(18),
                            "Hand.L": (-25, 0, 0), "Hand.R": (-25, 0, 0)}))
    curl = pose(wide, LowerArm_L=elbow(105), LowerArm_R=elbow(105), Hand_L=(-50, 0, 0),
                Hand_R=(-50, 0, 0), UpperArm_L=arm("L", fwd=44, out=16),
                UpperArm_R=arm("R", fwd=44, out=16), Chest=(-9, 0, 0), pos=(0, -0.04, 0))
    curl = grounded(curl)
    return clip("TAUNT1", 1.2, [(0, wide), (0.22, curl), (0.5, wide), (0.72, curl)])


def taunt2():
    arms_down = {"UpperArm.L": (0, 0, -140), "LowerArm.L": (0, 0, -75),
                 "UpperArm.R": (0, 0, 140), "LowerArm.R": (0, 0, 75)}
    arms_up = {"UpperArm.L": (0, 0, -165), "LowerArm.L": (0, 0, -15),
               "UpperArm.R": (0, 0, 165), "LowerArm.R": (0, 0, 15)}
    left = grounded(pose(arms_down, Hips=(0, 0, 8), Spine=(0, 0, -8), Chest=(0, 0, -6),
                         Head=(6, 0, 8), pos=(-0.04, -0.05, 0)), left=(0, 0), right=(0, 0.0))
    up = grounded(pose(arms_up, Head=(-10, 0, 0), Chest=(-4, 0, 0), pos=(0, -0.01, 0)))
    right = mirror(left)
    return clip("TAUNT2", 1.0, [(0, left), (0.25, up), (0.5, right), (0.75, up)])


def taunt3():
    laugh = pose(hands_on_hips(lean_back=-5), Spine=(-9, 0, 0), Chest=(-8, 0, 0),
                 Neck=(-8, 0, 0), Head=(-22, 0, 0))
    bounce = pose(laugh, Spine=(-4, 0, 0), Chest=(-2, 0, 0), Head=(-12, 0, 0), pos=(0, -0.015, 0))
    roll = pose(laugh, Head=(-26, 8, 4), Chest=(-10, 4, 0))
    return clip("TAUNT3", 1.2, [(0, laugh), (0.12, bounce), (0.25, laugh), (0.37, bounce),
                                (0.5, roll), (0.62, bounce), (0.75, laugh), (0.87, bounce)])


def pain():
    bent = pose(Spine=(30, 0, 0), Chest=(20, 0, 0), Neck=(6, 0, 0), Head=(10, 0, 0),
                UpperArm_L=arm("L", fwd=22, inward=40), LowerArm_L=elbow(110),
                UpperArm_R=arm("R", fwd=22, inward=40), LowerArm_R=elbow(105),
                Hips=(10, 0, 0), pos=(0, -0.12, -0.08))
    left = grounded(pose(bent, Hips=(10, 0, 6), Head=(12, -16, 0), Chest=(22, -6, 0),
                         pos=(-0.03, -0.13, -0.08)), left=(0.06, 0), right=(-0.04, 0))
    right = grounded(pose(bent, Hips=(10, 0, -6), Head=(12, 16, 0), Chest=(22, 6, 0),
                          pos=(0.03, -0.11, -0.08)), left=(-0.04, 0), right=(0.06, 0))
    bent = grounded(bent, left=(0.02, 0), right=(0.02, 0))
    return clip("PAIN", 1.0, [(0, bent), (0.25, left), (0.5, bent), (0.75, right)])


CLIPS = {"IDLE": idle, "SCARED": scared, "POINT_GUN": point_gun, "HURT": hurt,
         "FALL_BACK": fall_back, "CLAP": clap, "GIVE_CPR": give_cpr, "RECEIVE_CPR": receive_cpr,
         "RUN": run, "SIT": sit, "WAVE": wave, "AIM_IDLE": aim_idle, "JUMP": jump, "JOG": jog,
         "TALK1": talk1, "TALK2": talk2, "TALK3": talk3, "TALK4": talk4, "TALK5": talk5,
         "INSULT": insult, "STRONG_GESTURE": strong_gesture, "TAUNT1": taunt1, "TAUNT2": taunt2,
         "TAUNT3": taunt3, "PAIN": pain, "JOYFUL_JUMP": joyful_jump}


# --- output ---

def number(value, digits):
    value = round(value, digits)
    if value == 0:
        value = 0.0
    return int(value) if value == int(value) else value


def tracks_of(made):
    tracks = []
    for bone in BONE_NAMES:
        keys = []
        for time, p in made["keys"]:
            key = {"time": number(time, 4),
                   "rotation": [number(v, 2) for v in p.get(bone, (0.0, 0.0, 0.0))]}
            if bone == "Hips":
                offset = p.get("pos", (0.0, 0.0, 0.0))
                key["position"] = [number(REST["Hips"][i] + offset[i], 4) for i in range(3)]
            keys.append(key)
        # A bone that holds still needs one key.
        if all(k["rotation"] == keys[0]["rotation"] and k.get("position") == keys[0].get("position")
               for k in keys):
            keys = keys[:1]
        tracks.append({"bone": bone, "keys": keys})
    return tracks


def write(made):
    lines = ["{", '  "name": %s,' % json.dumps(made["name"]),
             '  "length": %s,' % json.dumps(number(made["length"], 4)),
             '  "loop": %s,' % json.dumps(made["loop"]), '  "tracks": [']
    tracks = tracks_of(made)
    for t, track in enumerate(tracks):
        lines.append('    {"bone": %s, "keys": [' % json.dumps(track["bone"]))
        for k, key in enumerate(track["keys"]):
            lines.append("      " + json.dumps(key) + ("," if k + 1 < len(track["keys"]) else ""))
        lines.append("    ]}" + ("," if t + 1 < len(tracks) else ""))
    lines += ["  ]", "}", ""]
    with open(os.path.join(OUT, made["name"] + ".json"), "w") as f:
        f.write("\n".join(lines))


def main():
    os.makedirs(OUT, exist_ok=True)
    assert list(CLIPS) == ORDER, "CLIPS must list every animation type, in order"
    for name in ORDER:
        made = CLIPS[name]()
        assert made["name"] == name
        write(made)
    print("wrote %d clips to %s" % (len(ORDER), OUT))


if __name__ == "__main__":
    main()
