#!/usr/bin/env python3
"""How hard each level is: the human-paced bot plays every level at each skill over many seeds,
headless, and this prints (or writes to docs/difficulty.md) the share of runs cleared, the lives
lost, the throws and the seconds a run took, each averaged over the seeds.

    scripts/difficulty.py [--seeds 200] [--jobs 4] [--game build/play/stairblade] [--write]
    scripts/difficulty.py --bots     # also check that the head and body bots clear every level
                                     # and the miss bot loses it (seed 0)

Build the game first (scripts/build.sh play). Each run is one headless process; they run
--jobs at a time.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Every level of the scene list, _Level0 to the last.
with open(os.path.join(ROOT, "assets", "scenes", "scenes.json")) as scenes:
    LEVELS = range(sum(1 for name in json.load(scenes)["scenes"] if name.startswith("_Level")))
SKILLS = ("newcomer", "practised")
# Long enough for the slowest person to finish any level; the run ends two seconds after the
# clear or game-over screen.
FRAMES = 60 * 60 * 5


def play(game, level, mode, seed, folder):
    report = os.path.join(folder, f"{level}-{mode.replace(':', '-')}-{seed}.json")
    command = [game, "--headless", "--scene", f"_Level{level}", f"--autoplay={mode}",
               "--seed", str(seed), "--frames", str(FRAMES), "--report", report]
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited {done.returncode}: {done.stderr}")
    with open(report) as file:
        bot = json.load(file)["autoplay"]
    os.remove(report)
    return {
        "cleared": bot["state"] == "LEVEL_CLEAR",
        "state": bot["state"],
        "livesLost": bot["misses"] + bot["detonations"],
        "throws": bot["throws"],
        "seconds": bot["seconds"],
    }


def run_all(game, jobs, runs):
    """`runs` is a list of (level, mode, seed); returns {(level, mode): [result, ...]}."""
    results = {}
    with tempfile.TemporaryDirectory() as folder:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            futures = {pool.submit(play, game, *run, folder): run for run in runs}
            for future in concurrent.futures.as_completed(futures):
                level, mode, _ = futures[future]
                results.setdefault((level, mode), []).append(future.result())
    return results


def table(results, levels):
    lines = ["| level | player | cleared | lives lost | throws | seconds |",
             "|---|---|---|---|---|---|"]
    for level in levels:
        for skill in SKILLS:
            runs = results[(level, "human:" + skill)]
            count = len(runs)
            cleared = sum(run["cleared"] for run in runs)
            mean = lambda key: sum(run[key] for run in runs) / count
            lines.append(f"| {level} | {skill} | {100.0 * cleared / count:.0f} % | "
                         f"{mean('livesLost'):.2f} | {mean('throws'):.1f} | "
                         f"{mean('seconds'):.1f} |")
    practised = sum(sum(run["seconds"] for run in results[(level, "human:practised")]) /
                    len(results[(level, "human:practised")]) for level in levels)
    lines.append("")
    lines.append(f"A practised player's time from level {levels[0]} to the clear of level "
                 f"{levels[-1]}, the practised seconds summed: {practised:.0f} s "
                 f"({practised / 60:.1f} minutes).")
    return "\n".join(lines)


def check_bots(game, jobs):
    """The head and body bots clear every level, the miss bot loses it: false if one does not."""
    expected = {"head": "LEVEL_CLEAR", "body": "LEVEL_CLEAR", "miss": "GAME_OVER"}
    runs = [(level, mode, 0) for level in LEVELS for mode in expected]
    results = run_all(game, jobs, runs)
    good = True
    for level in LEVELS:
        states = {mode: results[(level, mode)][0]["state"] for mode in expected}
        wrong = [mode for mode in expected if states[mode] != expected[mode]]
        good = good and not wrong
        print(f"level {level}: " + ", ".join(f"{mode} {states[mode]}" for mode in expected) +
              (f"  <- wrong: {', '.join(wrong)}" if wrong else ""))
    return good


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--seeds", type=int, default=200, help="seeds per level and skill")
    parser.add_argument("--jobs", type=int, default=4, help="games run at once")
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "play", "stairblade"))
    parser.add_argument("--levels", default=f"0-{LEVELS[-1]}",
                        help=f"levels to play, as 2 or 1-3 (0-{LEVELS[-1]})")
    parser.add_argument("--write", action="store_true", help="write docs/difficulty.md")
    parser.add_argument("--bots", action="store_true",
                        help="also check the head, body and miss bots on every level")
    options = parser.parse_args()
    if not os.access(options.game, os.X_OK):
        sys.exit(f"{options.game}: no game to run (build it: scripts/build.sh play)")

    first, _, last = options.levels.partition("-")
    levels = range(int(first), int(last or first) + 1)
    if options.write and list(levels) != list(LEVELS):
        sys.exit("--write needs every level")
    runs = [(level, "human:" + skill, seed)
            for level in levels for skill in SKILLS for seed in range(options.seeds)]
    text = table(run_all(options.game, options.jobs, runs), levels)
    print(text)
    if options.write:
        command = f"scripts/difficulty.py --seeds {options.seeds}"
        with open(os.path.join(ROOT, "docs", "difficulty.md"), "w") as file:
            file.write(DOC.format(seeds_less=options.seeds - 1, command=command, table=text))
    if options.bots and not check_bots(options.game, options.jobs):
        sys.exit(1)


DOC = """# How hard each level is

The human-paced bot (`--autoplay=human:newcomer` and `--autoplay=human:practised`, see
`src/bot/HumanSkill.h` for its figures and where they come from) played each level headless
with seeds 0 to {seeds_less}, each run from the level's title screen to its clear or game-over
screen. "cleared" is the share of runs that cleared the level; lives lost (misses and bombs set
off), throws and seconds (game time, title screen included) are the mean per run.

Made with:

    scripts/build.sh play && {command}

{table}

Aims: the newcomer clears level 0 in at least 90 % of runs and every later level in at least
40 %; the practised player clears every level in at least 85 %; no level is much harder than the
one after it.
"""

if __name__ == "__main__":
    main()
