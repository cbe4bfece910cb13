#!/usr/bin/env python3
"""Writes rules/hull_outline_data.h and rules/obstacle_outline_data.h: the collision and
drawing outlines of every hull class, entity type, generic raider and obstacle.

Each outline is a convex polygon listed like the VIPER outline (rear of the -y side first,
then the nose, then the +y side; positive shoelace area), symmetric about the nose axis for
ships. Ships are authored as a half profile from the nose to the rear in a frame of
x in [-1, 1] (nose at +1) and y in [0, 1]; the profile is mirrored, topped up to its point
count by splitting the longest edges with a slight outward bulge, and scaled to its extents.
Rocks are radial curves with low harmonics, which stay convex at their amplitude.

Run it from the repository root: python3 rules/tools/make_outline_data.py
"""

import math
import random

OUT = "rules/hull_outline_data.h"
OBSTACLE_OUT = "rules/obstacle_outline_data.h"

VIPER = [(-0.875598, -0.304625), (-0.77512, -0.881978), (-0.770335, -0.886762),
         (-0.767145, -0.888357), (-0.735247, -0.888357), (-0.626794, -0.886762),
         (-0.515152, -0.872408), (0.279107, -0.516746), (0.282297, -0.515152),
         (0.880383, -0.009569), (0.881978, -0.007974), (0.881978, -0.00638),
         (0.878788, -0.00319), (0.280702, 0.505582), (-0.521531, 0.874003),
         (-0.631579, 0.889952), (-0.767145, 0.889952), (-0.77193, 0.888357),
         (-0.776715, 0.883573), (-0.875598, 0.301435)]

# Hull class: (point count, length, width, unit frame?, half profile nose -> rear).
HULLS = {
    2: (32, 110.9476, 108.2619, True,   # BASTION: a blunt armoured brick
        [(1, 0.35), (0.85, 0.75), (0.5, 1.0), (-0.6, 1.0), (-0.9, 0.85), (-1, 0.5)]),
    3: (29, 110.0437, 109.5673, True,   # ROOK: a broad wedge
        [(1, 0), (0.6, 0.55), (0.1, 0.95), (-0.5, 1.0), (-0.9, 0.8), (-1, 0.45)]),
    4: (32, 109.1544, 105.3159, True,   # SHADE: a swept delta
        [(1, 0), (0.3, 0.55), (-0.5, 1.0), (-0.85, 0.95), (-1, 0.5)]),
    5: (24, 120.1091, 108.019, True,    # JAVELIN: a long lance head
        [(1, 0), (0.45, 0.45), (-0.1, 0.9), (-0.7, 1.0), (-1, 0.7)]),
    6: (32, 118.88691, 110, True,       # AEGIS: a rounded shield hull
        [(1, 0.25), (0.7, 0.7), (0.2, 1.0), (-0.5, 1.0), (-0.9, 0.8), (-1, 0.4)]),
    7: (32, 112.818214, 110, True,      # MORDANT: a stubby prospector
        [(1, 0.35), (0.75, 0.8), (0.3, 1.0), (-0.6, 0.95), (-1, 0.6)]),
    8: (24, 148.3257, 101.4669, True,   # ARBITER: a long command frigate
        [(1, 0.1), (0.6, 0.55), (0.1, 0.95), (-0.6, 1.0), (-1, 0.75)]),
    9: (25, 150, 73.48482, False,       # KESTREL: a strike dart
        [(1, 0), (0.55, 0.35), (0.1, 0.8), (-0.4, 1.0), (-0.85, 0.95), (-1, 0.6)]),
    10: (32, 150, 56.649586, False,     # HARROW: a blunt assault hull
         [(1, 0.15), (0.7, 0.6), (0.2, 0.95), (-0.6, 1.0), (-0.95, 0.85), (-1, 0.45)]),
    11: (25, 180, 55.39618, False,      # LONGBOW: a needle lance
         [(1, 0), (0.45, 0.4), (0, 0.8), (-0.55, 1.0), (-0.9, 0.9), (-1, 0.55)]),
    12: (32, 180, 57.713417, False,     # FALCHION: a blade with a command bridge
         [(1, 0.1), (0.75, 0.45), (0.3, 0.85), (-0.3, 1.0), (-0.85, 0.95), (-1, 0.6)]),
    13: (32, 180, 56.30609, False,      # DREADLANCE: a heavy siege ram
         [(1, 0.25), (0.8, 0.6), (0.35, 0.9), (-0.5, 1.0), (-0.95, 0.9), (-1, 0.5)]),
    14: (32, 150, 82.62923, False,      # GRIT: a boxy tug
         [(1, 0.45), (0.8, 0.85), (0.4, 1.0), (-0.7, 1.0), (-0.95, 0.8), (-1, 0.4)]),
    15: (32, 157.8003, 119.5696, False,  # HOPPER: a wide ore carrier
         [(1, 0.5), (0.85, 0.9), (0.5, 1.0), (-0.8, 1.0), (-1, 0.7)]),
    16: (32, 173.25096, 125, False,     # DERRICK: an extraction rig
         [(1, 0.35), (0.7, 0.8), (0.2, 1.0), (-0.6, 1.0), (-0.9, 0.85), (-1, 0.5)]),
    17: (32, 148.48486, 125, False,     # CRUCIBLE: a round refinery
         [(1, 0.3), (0.75, 0.75), (0.35, 0.97), (-0.2, 1.0), (-0.7, 0.9), (-1, 0.5)]),
    18: (32, 180, 119.79679, False,     # MOTHERLODE: a factory block
         [(1, 0.55), (0.9, 0.9), (0.6, 1.0), (-0.85, 1.0), (-1, 0.75)]),
    19: (32, 175, 101.43033, False,     # DEADBAND SALVO: a missile battleship
         [(1, 0.2), (0.7, 0.55), (0.3, 0.9), (-0.5, 1.0), (-0.9, 0.9), (-1, 0.55)]),
    20: (28, 80, 80, True,              # WAYFARER: a worn shuttle capsule
         [(1, 0.3), (0.85, 0.7), (0.5, 0.95), (0, 1.0), (-0.6, 0.95), (-0.9, 0.75), (-1, 0.4)]),
    21: (32, 80, 80, True,              # SCRAP RAIDER: an angular runabout
         [(1, 0.1), (0.5, 0.6), (0.0, 1.0), (-0.6, 0.95), (-1, 0.5)]),
}

# Entity types 0-19: (point count, width over length, half profile). Structures are
# drawn round enough to read at any rotation.
ENTITY_TYPES = [
    (18, 0.70, [(1, 0), (0.4, 0.45), (-0.3, 1.0), (-0.8, 0.9), (-1, 0.5)]),            # interceptor
    (20, 0.80, [(1, 0.15), (0.6, 0.6), (0, 1.0), (-0.8, 0.95), (-1, 0.55)]),           # gunship
    (22, 0.72, [(1, 0.2), (0.7, 0.55), (0.2, 0.95), (-0.6, 1.0), (-1, 0.7)]),          # cruiser
    (20, 0.85, [(1, 0.45), (0.7, 0.9), (0.1, 1.0), (-0.7, 0.95), (-1, 0.6)]),          # miner
    (12, 0.80, [(1, 0.3), (0.4, 0.95), (-0.5, 1.0), (-1, 0.45)]),                      # drone
    (28, 0.82, [(1, 0.2), (0.75, 0.6), (0.3, 0.95), (-0.4, 1.0), (-0.85, 0.85), (-1, 0.5)]),  # boss
    (14, 0.62, [(1, 0.12), (0.25, 0.3), (0.0, 0.85), (-0.5, 1.0), (-0.9, 0.7), (-1, 0.3)]),  # turret
    (16, 0.58, [(1, 0.4), (0.8, 0.85), (-0.8, 1.0), (-1, 0.75)]),                      # cargo light
    (18, 0.55, [(1, 0.45), (0.85, 0.9), (-0.85, 1.0), (-1, 0.8)]),                     # cargo medium
    (20, 0.52, [(1, 0.5), (0.9, 0.9), (0.5, 1.0), (-0.9, 1.0), (-1, 0.85)]),           # cargo heavy
    (14, 0.68, [(1, 0), (0.35, 0.5), (-0.4, 1.0), (-1, 0.6)]),                         # responder interceptor
    (16, 0.76, [(1, 0.15), (0.5, 0.6), (-0.2, 1.0), (-1, 0.6)]),                       # responder assault
    (18, 0.80, [(1, 0.3), (0.6, 0.75), (0, 1.0), (-0.8, 0.95), (-1, 0.6)]),            # responder heavy
    (24, 0.90, [(1, 0.25), (0.7, 0.75), (0.2, 1.0), (-0.5, 0.95), (-1, 0.55)]),        # communications array
    (20, 0.95, [(1, 0.55), (0.75, 0.95), (0.3, 1.0), (-0.6, 1.0), (-1, 0.6)]),         # resource depot
    (26, 0.92, [(1, 0.4), (0.6, 0.9), (0, 1.0), (-0.6, 0.9), (-1, 0.45)]),             # mining refinery
    (16, 0.70, [(1, 0.2), (0.5, 0.8), (-0.4, 1.0), (-1, 0.5)]),                        # listening post
    (24, 0.97, [(1, 0.45), (0.7, 0.9), (0.25, 1.0), (-0.5, 0.95), (-1, 0.5)]),         # service outpost
    (32, 0.96, [(1, 0.35), (0.8, 0.75), (0.4, 1.0), (-0.4, 1.0), (-0.8, 0.75), (-1, 0.35)]),  # base module
    (32, 1.00, [(1, 0.4), (0.85, 0.75), (0.45, 0.97), (0, 1.0), (-0.45, 0.97), (-0.85, 0.75), (-1, 0.4)]),  # base
]

# Six faction styles: (taper toward the nose, nose sharpening, width factor).
FACTION_STYLES = [(0.0, 0.0, 1.0), (0.10, 0.15, 0.95), (-0.08, -0.1, 1.04),
                  (0.05, 0.25, 0.92), (-0.05, 0.05, 1.0), (0.12, -0.05, 0.97)]

# Generic rows: plain raider, elite general, then specialists 0-7.
GENERIC = [
    (18, [(1, 0), (0.45, 0.45), (-0.2, 1.0), (-0.8, 0.9), (-1, 0.5)]),              # enemy ship
    (24, [(1, 0.15), (0.65, 0.55), (0.1, 0.95), (-0.6, 1.0), (-1, 0.6)]),           # enemy general
    (17, [(1, 0), (0.3, 0.35), (-0.4, 1.0), (-1, 0.55)]),                           # void runner
    (24, [(1, 0.4), (0.7, 0.85), (0.1, 1.0), (-0.6, 0.9), (-1, 0.45)]),             # stasis warden
    (20, [(1, 0.55), (0.8, 0.95), (-0.7, 1.0), (-1, 0.8)]),                         # siege barge
    (15, [(1, 0), (0.2, 0.5), (-0.6, 1.0), (-1, 0.4)]),                             # phase stalker
    (22, [(1, 0.3), (0.6, 0.9), (0, 1.0), (-0.7, 0.8), (-1, 0.35)]),                # capacitor leech
    (24, [(1, 0.5), (0.5, 1.0), (-0.5, 1.0), (-1, 0.5)]),                           # shield architect
    (20, [(1, 0.2), (0.4, 0.6), (-0.5, 1.0), (-1, 0.95)]),                          # mine layer
    (22, [(1, 0.6), (0.8, 0.9), (0.2, 1.0), (-0.7, 0.85), (-1, 0.5)]),              # salvage marauder
]


def cross(o, a, b):
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def strictly_convex(poly):
    n = len(poly)
    return all(cross(poly[i - 1], poly[i], poly[(i + 1) % n]) > 1e-9 for i in range(n))


def area(poly):
    n = len(poly)
    return 0.5 * sum(poly[i][0] * poly[(i + 1) % n][1] - poly[(i + 1) % n][0] * poly[i][1]
                     for i in range(n))


def convex_hull(points):
    """Positively wound hull without collinear points (monotone chain)."""
    pts = sorted(set(points))
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 1e-12:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 1e-12:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def mirrored(profile):
    """The mirrored profile's hull, from the rear of the -y side: the VIPER order."""
    pts = [(x, y) for (x, y) in profile] + [(x, -y) for (x, y) in profile if y > 0]
    hull = convex_hull(pts)
    rear = [i for i, p in enumerate(hull) if p[1] < 0]
    start = min(rear, key=lambda i: (hull[i][0], -hull[i][1]))
    return hull[start:] + hull[:start]


def split_edge(poly, i, bulge):
    a, b = poly[i], poly[(i + 1) % len(poly)]
    ex, ey = b[0] - a[0], b[1] - a[1]
    length = math.hypot(ex, ey)
    # Outward normal of a positively wound polygon.
    nx, ny = ey / length, -ex / length
    m = ((a[0] + b[0]) / 2 + nx * bulge * length, (a[1] + b[1]) / 2 + ny * bulge * length)
    return poly[:i + 1] + [m] + poly[i + 1:]


def top_up(poly, count):
    """Adds points until the outline has `count`, keeping it symmetric and convex."""
    assert len(poly) <= count, (len(poly), count)
    while len(poly) < count:
        need = count - len(poly)
        n = len(poly)
        edges = [(math.dist(poly[i], poly[(i + 1) % n]), i) for i in range(n)]
        if need % 2 == 1:
            # One point on the nose axis: split the edge that crosses the axis at the rear.
            crossing = [i for (_, i) in edges
                        if poly[i][1] * poly[(i + 1) % n][1] < 0 and poly[i][0] < 0]
            if not crossing:
                crossing = [i for (_, i) in edges if poly[i][1] * poly[(i + 1) % n][1] < 0]
            i = crossing[0]
            for bulge in (0.04, 0.0):
                cand = split_edge(poly, i, bulge)
                if strictly_convex(cand) or bulge == 0.0:
                    poly = cand
                    break
            continue
        # A mirror pair: the longest edge of the +y side and its mirror image.
        upper = [(d, i) for (d, i) in edges if poly[i][1] > 0 and poly[(i + 1) % n][1] >= 0
                 and not (poly[i][1] == 0 and poly[(i + 1) % n][1] == 0)]
        upper = [(d, i) for (d, i) in upper if poly[i][1] > 1e-12 or poly[(i + 1) % n][1] > 1e-12]
        d, i = max(upper)
        a, b = poly[i], poly[(i + 1) % n]
        j = None
        for k in range(n):
            if (abs(poly[k][0] - b[0]) < 1e-9 and abs(poly[k][1] + b[1]) < 1e-9 and
                    abs(poly[(k + 1) % n][0] - a[0]) < 1e-9 and
                    abs(poly[(k + 1) % n][1] + a[1]) < 1e-9):
                j = k
        assert j is not None
        for bulge in (0.03, 0.012, 0.005, 0.002, 0.0008, 0.0):
            cand = split_edge(poly, max(i, j), bulge)
            cand = split_edge(cand, min(i, j), bulge)
            if strictly_convex(cand) or bulge == 0.0:
                poly = cand
                break
    return poly


def fit_box(poly, hx, hy):
    xs = [p[0] for p in poly]
    ys = [p[1] for p in poly]
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    sx, sy = 2 * hx / (max(xs) - min(xs)), 2 * hy / (max(ys) - min(ys))
    return [((x - cx) * sx, (y - cy) * sy) for (x, y) in poly]


def ship_outline(profile, count, hx, hy):
    poly = top_up(mirrored(profile), count)
    poly = fit_box(poly, hx, hy)
    assert len(poly) == count
    assert area(poly) > 0
    assert strictly_convex(poly) or all(
        cross(poly[i - 1], poly[i], poly[(i + 1) % count]) >= -1e-9 for i in range(count))
    return poly


def styled(profile, style):
    taper, sharpen, _ = style
    out = []
    for (x, y) in profile:
        ny = y * (1 + taper * x)
        if x > 0.3 and y > 0:
            ny *= 1 - sharpen * (x - 0.3) / 0.7
        out.append((x, max(0.0, min(1.0, ny)) if y > 0 else 0.0))
    return out


def rock(count, seed, roughness, elongation):
    rng = random.Random(seed)
    harmonics = [(k, rng.uniform(0.4, 1.0) * roughness / k, rng.uniform(0, 2 * math.pi))
                 for k in (2, 3, 4)]
    rot = rng.uniform(0, 2 * math.pi)
    for attempt in range(20):
        scale = 0.86 / (1 + 0.1 * attempt)
        pts = []
        for i in range(count):
            t = 2 * math.pi * (i + rng.uniform(-0.2, 0.2)) / count
            r = 1 + sum(a * (0.7 ** attempt) * math.cos(k * t + ph) for (k, a, ph) in harmonics)
            x, y = r * math.cos(t) * (1 + elongation), r * math.sin(t) * (1 - elongation)
            pts.append((x * math.cos(rot) - y * math.sin(rot), x * math.sin(rot) + y * math.cos(rot)))
        if strictly_convex(pts) and area(pts) > 0:
            mean = sum(math.hypot(*p) for p in pts) / count
            pts = [(x * 0.86 / mean, y * 0.86 / mean) for (x, y) in pts]
            far = max(math.hypot(*p) for p in pts)
            if far > 1.12:
                pts = [(x * 1.12 / far, y * 1.12 / far) for (x, y) in pts]
            far = max(math.hypot(*p) for p in pts)
            assert 0.84 <= far <= 1.17, far
            return pts
    raise RuntimeError("rock not convex")


def fmt(v):
    s = f"{v:.6f}".rstrip("0")
    return s + "0" if s.endswith(".") else s


def emit(name, rows, out, comment):
    out.append(f"// {comment}")
    out.append(f"inline constexpr std::array<HullShape, {len(rows)}> {name} = {{{{")
    for label, pts in rows:
        out.append(f"    // {label}")
        out.append("    {{{")
        for k in range(0, len(pts), 4):
            chunk = ", ".join(f"{{{fmt(x)}f, {fmt(y)}f}}" for (x, y) in pts[k:k + 4])
            out.append(f"        {chunk},")
        out.append(f"     }}}}, {len(pts)}}},")
    out.append("}};")
    out.append("")


def main():
    hull_rows = [("row 0 reads as VIPER", VIPER), ("1 VIPER", VIPER)]
    names = {2: "BASTION", 3: "ROOK", 4: "SHADE", 5: "JAVELIN", 6: "AEGIS", 7: "MORDANT",
             8: "ARBITER", 9: "KESTREL", 10: "HARROW", 11: "LONGBOW", 12: "FALCHION",
             13: "DREADLANCE", 14: "GRIT", 15: "HOPPER", 16: "DERRICK", 17: "CRUCIBLE",
             18: "MOTHERLODE", 19: "DEADBAND SALVO", 20: "WAYFARER", 21: "SCRAP RAIDER"}
    for c in range(2, 22):
        count, length, width, unit, profile = HULLS[c]
        if unit:
            hx, hy = 0.88, 0.88 * width / length
        else:
            hx, hy = length / 2, width / 2
        hull_rows.append((f"{c} {names[c]}", ship_outline(profile, count, hx, hy)))

    type_names = ["interceptor", "gunship", "cruiser", "miner", "drone", "boss", "turret",
                  "cargo light", "cargo medium", "cargo heavy", "responder interceptor",
                  "responder assault", "responder heavy", "communications array",
                  "resource depot", "mining refinery", "listening post", "service outpost",
                  "base module", "base"]
    entity_rows = []
    for f in range(6):
        for t in range(20):
            count, ratio, profile = ENTITY_TYPES[t]
            style = FACTION_STYLES[f]
            pts = ship_outline(styled(profile, style), count, 0.86,
                               min(0.86, 0.86 * ratio * style[2]))
            entity_rows.append((f"faction {f}, type {t} {type_names[t]}", pts))

    generic_names = ["plain", "elite", "void runner", "stasis warden", "siege barge",
                     "phase stalker", "capacitor leech", "shield architect", "mine layer",
                     "salvage marauder"]
    generic_rows = [(generic_names[i], ship_outline(p, n, 0.86, 0.86))
                    for i, (n, p) in enumerate(GENERIC)]

    obstacle_rows = [("station debris", rock(30, 9001, 0.16, 0.12)),
                     ("alien wreckage", rock(32, 9002, 0.12, 0.28))]
    for c in range(80):
        size_class, row = c // 16, (c % 16) // 4
        count = 32 if size_class >= 2 else 30
        roughness = 0.06 + 0.035 * row + 0.01 * size_class
        obstacle_rows.append((f"asteroid cell {c}", rock(count, 1000 + c, roughness, 0.04 * (c % 3))))

    def header(comment):
        return ["#pragma once",
                "// Generated by rules/tools/make_outline_data.py; edit the generator, not this file.",
                f"// {comment}",
                "// Outlines are convex, wound like the VIPER outline, at most 32 points.",
                "",
                "#include <array>",
                "",
                '#include "rules/hull_shapes.h"',
                "",
                "namespace halcyra {",
                "",
                "// clang-format off"]

    def footer(out):
        out.append("// clang-format on")
        out.append("")
        out.append("}  // namespace halcyra")

    out = header("Ship outlines: hull classes, entity types and generic raiders.")
    emit("kHullShapeData", hull_rows, out,
         "Hull classes 0-21: classes 1-8, 20, 21 in the picture frame, 9-19 in Rz.")
    emit("kEntityShapeData", entity_rows, out,
         "Entity outlines: row = entity type + 20 x faction variant, unit frame.")
    emit("kGenericShapeData", generic_rows, out,
         "Generic raiders: plain, elite, then specialists 0-7, unit frame.")
    footer(out)
    with open(OUT, "w") as fh:
        fh.write("\n".join(out) + "\n")

    out = header("Obstacle outlines: rocks and wrecks, scaled by radius / 0.86 when placed.")
    emit("kObstacleShapeData", obstacle_rows, out,
         "Obstacles: station debris, alien wreckage, then asteroid cells 0-79.")
    footer(out)
    with open(OBSTACLE_OUT, "w") as fh:
        fh.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
