#!/usr/bin/env python3
"""Writes assets/templates/Humanoid.json: the game's low-poly humanoid as an object template. Its
bones, their rest placement and their boxes come from src/platform/anim/HumanoidRig.h (the same
table BuildHumanoid and AddHumanoidVisuals use), and its root carries an AnimationPlayer that
knows the 26 character clips.

Run:  python3 scripts/clips/make_humanoid.py        (then commit assets/templates/Humanoid.json)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_clips import ORDER  # noqa: E402
from rig import BONES, ROOT  # noqa: E402

OUT = os.path.join(ROOT, "assets", "templates", "Humanoid.json")


def number(value):
    value = round(value, 4)
    return int(value) if value == int(value) else value


def vector(values):
    return [number(v) for v in values]


def box(name, centre, size):
    return {"name": name, "transform": {"position": vector(centre), "scale": vector(size)},
            "components": [{"type": "MeshRenderer", "mesh": "Box"}]}


def visuals(name, centre, size):
    """The boxes drawn for a bone, after its child bones (as AddHumanoidVisuals adds them)."""
    made = [box("Visual", centre, size)]
    if name == "Head":
        # The nose shows which way the character faces (+z).
        nose = (centre[0], centre[1] - 0.01, centre[2] + size[2] / 2)
        made.append(box("Nose", nose, (0.05, 0.06, 0.06)))
    return made


def dump(value, indent=""):
    """JSON with objects spread over lines and short lists (vectors, names) kept on one."""
    inner = indent + "  "
    if isinstance(value, dict):
        flat = json.dumps(value)
        if len(flat) + len(indent) <= 100 and not any(isinstance(v, (dict, list)) and
                                                      len(json.dumps(v)) > 40
                                                      for v in value.values()):
            return flat
        items = [inner + json.dumps(k) + ": " + dump(v, inner) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent + "}"
    if isinstance(value, list) and any(isinstance(v, dict) for v in value):
        return "[\n" + ",\n".join(inner + dump(v, inner) for v in value) + "\n" + indent + "]"
    if isinstance(value, list) and len(json.dumps(value)) + len(indent) > 90:
        lines, line = [], ""
        for v in value:
            if line and len(line) + len(json.dumps(v)) + len(inner) > 96:
                lines.append(line)
                line = ""
            line += json.dumps(v) + ", "
        lines.append(line)
        body = ",\n".join(inner + l.rstrip(", ") for l in lines)
        return "[\n" + body + "\n" + indent + "]"
    return json.dumps(value)


def main():
    entries = {}
    root_children = []
    for name, parent, rest, centre, size in BONES:
        entry = {"name": name, "transform": {"position": vector(rest)}, "children": []}
        entries[name] = entry
        (root_children if parent is None else entries[parent]["children"]).append(entry)
    for name, parent, rest, centre, size in BONES:
        entries[name]["children"] += visuals(name, centre, size)
    template = {"name": "Humanoid",
                "components": [{"type": "AnimationPlayer", "clips": ORDER}],
                "children": root_children}
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w") as f:
        f.write(dump(template) + "\n")
    print("wrote " + OUT)


if __name__ == "__main__":
    main()
