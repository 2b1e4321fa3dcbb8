#!/usr/bin/python3
"""Judges how a thinning kept the borders of a coverage (polygons and lines that share points),
by the exact rule and by GEOS (through shapely), against its input.

usage: coverage-check.py INPUT.geojson OUTPUT.geojson

Both are GeoJSON documents whose features come in the same order, each ring or line of the
output thinned from the one of the input at the same place; a feature that lost some is not
judged point by point. A position that several rings or
lines of the input hold (the same coordinates) is shared; a junction where its copies' two
neighbours differ or a line ends there. Printed: points kept; shared points kept by some of the
rings and lines that hold them and not by others; junctions left out by one at least; polygons
made invalid (valid in the input, not in the output); the area where two output polygons
overlap, as a part of the output's whole area.
"""
import json
import sys
import warnings
from collections import defaultdict

from shapely.errors import ShapelyDeprecationWarning
from shapely.geometry import shape
from shapely.strtree import STRtree

# Debian's shapely 1.8 warns of 2.0's STRtree; what is used here is in both.
warnings.filterwarnings("ignore", category=ShapelyDeprecationWarning)


def parts(geometry):
    """The rings and lines of a geometry, in document order, each with whether it is a ring."""
    if geometry is None:
        return
    kind = geometry["type"]
    coordinates = geometry.get("coordinates")
    if kind == "LineString":
        yield coordinates, False
    elif kind == "MultiLineString":
        for line in coordinates:
            yield line, False
    elif kind == "Polygon":
        for ring in coordinates:
            yield ring, True
    elif kind == "MultiPolygon":
        for polygon in coordinates:
            for ring in polygon:
                yield ring, True
    elif kind == "GeometryCollection":
        for member in geometry["geometries"]:
            yield from parts(member)


def read(path):
    """The document's geometries, and the rings and lines of each."""
    with open(path, encoding="utf-8") as stream:
        document = json.load(stream)
    features = document["features"] if document.get("type") == "FeatureCollection" else [document]
    geometries = [f.get("geometry") if f.get("type") == "Feature" else f for f in features]
    pieces = [[([tuple(p[:2]) for p in points], ring) for points, ring in parts(g)]
              for g in geometries]
    return geometries, pieces


def copies(pieces):
    """Every position's copies: the piece and the set of its two neighbours (None at an end)."""
    held = defaultdict(list)
    for index, (points, ring) in enumerate(pieces):
        body = points[:-1] if ring and len(points) > 3 and points[0] == points[-1] else points
        count = len(body)
        for k, point in enumerate(body):
            if ring and count > 2:
                neighbours = frozenset((body[k - 1], body[(k + 1) % count]))
            elif 0 < k < count - 1:
                neighbours = frozenset((body[k - 1], body[k + 1]))
            else:
                neighbours = None
            held[point].append((index, neighbours))
    return held


def main():
    in_geometries, in_features = read(sys.argv[1])
    out_geometries, out_features = read(sys.argv[2])
    if len(in_features) != len(out_features):
        print(f"the output has {len(out_features)} features, the input {len(in_features)}")
        sys.exit(1)
    # A feature that lost a ring or a line (mapshaper leaves out small ones) cannot be matched
    # piece by piece: its positions are not judged.
    in_pieces = []
    kept = []
    dropped = 0
    for before, after in zip(in_features, out_features):
        matched = len(before) == len(after)
        dropped += 0 if matched else len(before) - len(after)
        for k, piece in enumerate(before):
            in_pieces.append(piece)
            kept.append(set(after[k][0]) if matched else None)
    out_pieces = [piece for pieces in out_features for piece in pieces]
    shared = one_side = junctions_left = 0
    for point, held in copies(in_pieces).items():
        if len(held) < 2 or any(kept[index] is None for index, _ in held):
            continue
        shared += 1
        keeping = [point in kept[index] for index, _ in held]
        if any(keeping) and not all(keeping):
            one_side += 1
        neighbours = {n for _, n in held}
        junction = None in neighbours or len(neighbours) > 1
        if junction and not all(keeping):
            junctions_left += 1
    points = sum(len(p) for p, _ in out_pieces)
    polygons_in = [shape(g) if g else None for g in in_geometries]
    polygons_out = [shape(g) if g else None for g in out_geometries]
    invalid = sum(1 for a, b in zip(polygons_in, polygons_out)
                  if a is not None and b is not None and a.area > 0 and a.is_valid and not b.is_valid)
    areas = [p for p in polygons_out if p is not None and p.area > 0]
    total = sum(p.area for p in areas)
    tree = STRtree(areas)
    numbered = {id(p): k for k, p in enumerate(areas)}
    overlap = 0.0
    for k, polygon in enumerate(areas):
        for other in tree.query(polygon):
            j = numbered[id(other)] if not isinstance(other, int) else int(other)
            if j > k and polygon.is_valid and areas[j].is_valid:
                overlap += polygon.intersection(areas[j]).area
    share = 100 * overlap / total if total > 0 else 0.0
    print(f"points {points}, rings and lines left out {dropped}, shared points {shared}, "
          f"kept on one side only {one_side}, "
          f"junctions left out {junctions_left}, polygons made invalid {invalid}, "
          f"overlap {share:.3f} % of the area")


main()
