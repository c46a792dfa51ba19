#!/usr/bin/env python3
# Expands assets/levels/table.json into the levels from 7 on and the blade shop's catalog:
#   assets/scenes/_Level<n>.json      one scene per table entry, built on skeleton.json
#   assets/materials/flow/{Ground,Hill,FarHill,Trees}<n>.json   each level's palette
#   assets/templates/enemies/bosses/Level<n><Kind>.json          bosses named for their level
#   assets/templates/flow/Blades.json  the blades with prices worked out from what levels pay
# and keeps the scene list (assets/scenes/scenes.json) and the level count
# (totalNumOfLevels in assets/templates/flow/Managers.json) in step with the table.
# Levels 0 to 6 are written by hand and left alone. Edit the table, run this, commit the output.
# With --check it writes nothing and fails, naming the files, when the output on disk is not what
# the table makes (the test suite runs it so, so a table edit is never shipped half expanded).
import copy, json, math, os, sys

HERE = os.path.dirname(os.path.abspath(__file__))
A = os.path.join(HERE, '..', '..', 'assets')
FIRST_TABLE_LEVEL = 7

# What a clear pays a player who hits heads a little more often than not: a head pays 2 and a
# body 1 (LevelData's enemyHeadshotHitValue and enemyHitValue), and the goal column's blocks
# (x2 to x10 under an x1 on top) give about x3 on a throw that is not aimed with great care.
COINS_PER_HIT = 1.6
GOAL_MULTIPLIER = 3.0
PRICE_STEP = 5  # prices are rounded to this
TURN_DEGREES = 300

def read(path):
    with open(path) as f:
        return json.load(f)

CHECK = '--check' in sys.argv[1:]
STALE = []

def write(path, value):
    text = json.dumps(value, indent=2, ensure_ascii=False) + '\n'
    if CHECK:
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            STALE.append(os.path.relpath(path, A))
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(text)

def rgba(c):
    return [round(v, 3) for v in c[:3]] + [1]

def find(objects, name):
    for o in objects:
        if o.get('name') == name:
            return o
    sys.exit(f'skeleton.json has no object "{name}"')

def component(obj, kind):
    for c in obj['components']:
        if c['type'] == kind:
            return c
    sys.exit(f'skeleton.json: "{obj.get("name")}" has no {kind}')

def shots_of(template):
    """Hits an enemy template takes to kill (its own or the one it builds on)."""
    t = read(f'{A}/templates/{template}.json')
    for c in t.get('components', []):
        if c['type'] == 'Enemy' and 'shotsToKill' in c:
            return c['shotsToKill']
    return shots_of(t['template']) if 'template' in t else 1

BOSS_KINDS = ('Boss', 'ShrinkingBoss')
# Shirts for the enemies of the longest levels, beyond the skeleton's eight.
EXTRA_ENEMY_COLOURS = [[0.2, 0.7, 0.9], [0.9, 0.9, 0.4], [0.6, 0.35, 0.2]]

def enemy_template(n, kind):
    return f'enemies/bosses/Level{n}{kind}' if kind in BOSS_KINDS else f'enemies/{kind}'

def boss_template(n, kind, name):
    # The boss bar names the level's last enemy, so every boss of a level carries its name.
    return {'template': f'enemies/{kind}', 'name': kind,
            'components': [{'type': 'Enemy', 'bossName': name}]}

def materials(n, level):
    for key, name in (('ground', 'Ground'), ('hill', 'Hill'), ('farHill', 'FarHill'),
                      ('trees', 'Trees')):
        write(f'{A}/materials/flow/{name}{n}.json', {'color': rgba(level[key])})

def retint(obj, old, new):
    """Points every renderer below `obj` that draws material `old` at `new`."""
    for c in obj.get('components', []):
        if c['type'] == 'MeshRenderer' and c.get('sharedMaterial') == old:
            c['sharedMaterial'] = new
    for child in obj.get('children', []):
        retint(child, old, new)

def mirror(obj):
    """Mirrors the scenery across the level's middle, so neighbouring levels differ."""
    for child in obj.get('children', []):
        t = child.get('transform')
        if t and 'position' in t:
            t['position'][0] = -t['position'][0]
        if t and 'rotation' in t:
            t['rotation'][1] = -t['rotation'][1]
        if not t or 'position' not in t:
            mirror(child)

def staircases(count):
    children = []
    for i in range(count):
        right = i % 2 == 0
        o = {'name': f'StairCase{i}', 'components': [{
            'type': 'StairCaseSpawner', 'prefabStair': 'level/StepRight' if right else 'level/StepLeft',
            'isRightStair': right, 'stepXScale': 0.45 if right else 0.43}]}
        if not right:
            o['transform'] = {'rotation': [0, 180, 0]}
        children.append(o)
    return children

def scene(n, level, skeleton):
    s = copy.deepcopy(skeleton)
    objects = s['objects']
    sky = rgba(level['sky'])
    s['render']['fogColor'] = sky
    component(find(objects, 'Main Camera'), 'Camera')['backgroundColor'] = sky
    component(find(objects, 'Ground'), 'MeshRenderer')['sharedMaterial'] = f'flow/Ground{n}'
    scenery = find(objects, 'Scenery')
    for old, new in (('FarHill6', 'FarHill'), ('Hill6', 'Hill'), ('TreeCrown', 'Trees')):
        retint(scenery, f'flow/{old}', f'flow/{new}{n}')
    if n % 2 == 1:
        for group in scenery['children']:
            mirror(group)

    kinds = level['enemies']
    if any(k in BOSS_KINDS for k in kinds) and not level.get('boss'):
        sys.exit(f'level {n} ({level["name"]}) has a boss but no "boss" name')
    data = component(find(objects, 'LevelData'), 'LevelData')
    data['prefabEnemies'] = [enemy_template(n, k) for k in kinds]
    # Each enemy of a level wears a colour of its own.
    colours = data['availableEnemyColors']
    colours += [rgba(c) for c in EXTRA_ENEMY_COLOURS[:max(0, len(kinds) + 1 - len(colours))]]
    stairs = find(objects, 'Stairs')
    # One staircase per enemy and one more for the goal column.
    stairs['children'] = staircases(len(kinds) + 1)
    component(stairs, 'StairCasesSpawner')['allStairCaseSpawners'] = [
        f'Stairs/StairCase{i}' for i in range(len(kinds) + 1)]
    gradient = component(stairs, 'GradientScript')
    # The ground takes the gradient's first colour and the sky its last (StairCasesSpawner).
    gradient['colorKey1'], gradient['colorKey2'] = rgba(level['ground']), rgba(level['sky'])

    objects.append({'name': 'LevelName', 'components': [{
        'type': 'LevelName', 'levelName': level['name'], 'label': 'Canvas/Title/LevelName'}]})
    # A jump lasts one turn of TURN_DEGREES whatever the spin, as on levels 1 to 6.
    spin = level.get('spin', 150)
    player = {'template': 'player/Player',
              'components': [{'type': 'PlayerFlip', 'rotSpeed': spin,
                              'jumpDuration': round(TURN_DEGREES / spin, 3)}]}
    for i, o in enumerate(objects):
        if o.get('template') == 'player/Player':
            objects[i] = player
    return s

def pay(prefabs):
    hits = sum(shots_of(p) for p in prefabs)
    return hits * COINS_PER_HIT * GOAL_MULTIPLIER

# A player who clears levels buys the first new blade after FIRST_BLADE_AFTER clears and, buying
# each blade once it is affordable, the last after LAST_BLADE_AFTER: the prices rise by one
# factor from the first to the last, so that together they cost what those clears pay.
FIRST_BLADE_AFTER = 3
LAST_BLADE_AFTER = 30

def prices(count, pays):
    first = sum(pays[:FIRST_BLADE_AFTER])
    total = sum(pays[:LAST_BLADE_AFTER])
    low, high = 1.0, 4.0
    for _ in range(60):
        ratio = (low + high) / 2
        if sum(first * ratio ** k for k in range(count)) < total:
            low = ratio
        else:
            high = ratio
    return [0] + [PRICE_STEP * math.floor(first * low ** k / PRICE_STEP) for k in range(count)]

def bought_after(prices_, pays):
    """The clears after which each blade is bought, buying each as soon as it is affordable."""
    out, balance, level = [], 0.0, 0
    for price in prices_[1:]:
        while balance < price:
            balance += pays[level % len(pays)]
            level += 1
        balance -= price
        out.append(level)
    return out

def blades(table, pays):
    out = []
    for b, price in zip(table, prices(len(table) - 1, pays)):
        look = {k: (rgba(v) if isinstance(v, list) else v) for k, v in b.items()}
        out.append(dict({'name': look.pop('name'), 'price': price}, **look))
    return out

def main():
    table = read(f'{A}/levels/table.json')
    skeleton = read(os.path.join(HERE, 'skeleton.json'))
    levels = table['levels']
    last = FIRST_TABLE_LEVEL + len(levels) - 1
    pays = []
    for n in range(FIRST_TABLE_LEVEL):
        pays.append(pay(read(f'{A}/scenes/_Level{n}.json')['objects'][
            [o.get('name') for o in read(f'{A}/scenes/_Level{n}.json')['objects']].index(
                'LevelData')]['components'][0]['prefabEnemies']))
    for i, level in enumerate(levels):
        n = FIRST_TABLE_LEVEL + i
        for kind in set(level['enemies']) & set(BOSS_KINDS):
            write(f'{A}/templates/enemies/bosses/Level{n}{kind}.json',
                  boss_template(n, kind, level['boss']))
        materials(n, level)
        s = scene(n, level, skeleton)
        write(f'{A}/scenes/_Level{n}.json', s)
        pays.append(pay(component(find(s['objects'], 'LevelData'), 'LevelData')['prefabEnemies']))

    write(f'{A}/templates/flow/Blades.json',
          {'name': 'Blades', 'components': [{'type': 'BladeCatalog',
                                             'blades': blades(table['blades'], pays)}]})
    names = read(f'{A}/scenes/scenes.json')
    others = [s for s in names['scenes'] if not s.startswith('_Level')]
    names['scenes'] = others[:1] + [f'_Level{n}' for n in range(last + 1)] + others[1:]
    write(f'{A}/scenes/scenes.json', names)
    managers = read(f'{A}/templates/flow/Managers.json')
    component(managers, 'GameManager')['totalNumOfLevels'] = last
    write(f'{A}/templates/flow/Managers.json', managers)
    if CHECK:
        if STALE:
            sys.exit('assets/levels/table.json is not expanded into ' + ', '.join(STALE) +
                     ' (run scripts/levels/make_levels.py and commit what it writes)')
        print('the levels and blades on disk are those of assets/levels/table.json')
        return
    for n, p in enumerate(pays):
        print(f'level {n}: about {math.floor(p)} coins a clear')
    catalog = blades(table['blades'], pays)
    for b, after in zip(catalog[1:], bought_after([b['price'] for b in catalog], pays)):
        print(f'{b["name"]}: {b["price"]} coins, bought after {after} clears')

if __name__ == '__main__':
    main()
