#!/usr/bin/python3
"""Judges a thinned coastline's geometry with GEOS (through shapely), against its input.

usage: geometry-check.py INPUT.dat OUTPUT      print the counts for OUTPUT (Mapgen or GeoJSON)
       geometry-check.py --geojson INPUT.dat OUT.geojson
                                               write INPUT as GeoJSON: closed rings as Polygons,
                                               the rest as LineStrings, each with its segment

A closed ring is a segment after a header of at least 4 points whose first and last point lines
are the same text. Printed: points kept; rings left with fewer than 4 points (a point repeated
next to itself counted once); rings made invalid
(valid in the input, not in the output); pairs of segments that intersect in the output but not
in the input, as crossing / overlapping / touching; and, where the output left segments out,
how many.
"""
import json
import sys
import warnings

from shapely.errors import ShapelyDeprecationWarning
from shapely.geometry import LineString, Polygon
from shapely.strtree import STRtree

# Debian's shapely 1.8 warns of 2.0's STRtree; what is used here is in both.
warnings.filterwarnings("ignore", category=ShapelyDeprecationWarning)


def read_mapgen(path):
    """Segments as lists of (x, y), with whether each is a closed ring; segment 0 is what
    stands before the first header."""
    segments = [[]]
    texts = [[]]
    after_header = [False]
    with open(path, "rb") as stream:
        for raw in stream:
            line = raw.rstrip(b"\n").replace(b"\r", b"")
            if line == b"# -b":
                segments.append([])
                texts.append([])
                after_header.append(True)
                continue
            if b"\t" not in line:
                continue
            fields = line.split(b"\t")
            segments[-1].append((float(fields[-2].replace(b",", b".")),
                                 float(fields[-1].replace(b",", b"."))))
            texts[-1].append(line)
    rings = [after and len(t) >= 4 and t[0] == t[-1] for after, t in zip(after_header, texts)]
    return segments, rings


def read_geojson(path, count):
    """Segments by the 'segment' property of each feature; missing ones are empty."""
    segments = [[] for _ in range(count)]
    with open(path, encoding="utf-8") as stream:
        document = json.load(stream)
    for feature in document["features"]:
        geometry = feature["geometry"]
        if geometry is None:
            continue
        index = feature["properties"]["segment"]
        kind = geometry["type"]
        coordinates = geometry["coordinates"]
        # A simplifier may write a shape as a Multi one: its first part stands for it.
        if kind.startswith("Multi") and coordinates:
            kind = kind[len("Multi"):]
            coordinates = coordinates[0]
        if kind == "Polygon":
            points = coordinates[0]
        elif kind == "LineString":
            points = coordinates
        else:
            points = [coordinates] if kind == "Point" else []
        segments[index] = [(p[0], p[1]) for p in points]
    return segments


def write_geojson(segments, rings, path):
    with open(path, "w", encoding="utf-8") as out:
        out.write('{"type":"FeatureCollection","features":[\n')
        first = True
        for index, (points, ring) in enumerate(zip(segments, rings)):
            if len(points) < 2:
                continue
            coordinates = [[x, y] for x, y in points]
            geometry = ({"type": "Polygon", "coordinates": [coordinates]} if ring
                        else {"type": "LineString", "coordinates": coordinates})
            feature = {"type": "Feature", "properties": {"segment": index}, "geometry": geometry}
            out.write(("" if first else ",\n") + json.dumps(feature, separators=(",", ":")))
            first = False
        out.write("\n]}\n")


def aligned(inputs, outputs):
    """The output's segments at their inputs' places, for an output that left some out (as
    --min-area does): each stands, in order, for the next input with its first and last point;
    the others are empty."""
    placed = [[] for _ in inputs]
    index = 0
    for points in outputs:
        while index < len(inputs) and points and (
                inputs[index][:1] != points[:1] or inputs[index][-1:] != points[-1:]):
            index += 1
        if index == len(inputs):
            return outputs  # no such order: reported as a count that differs
        placed[index] = points
        index += 1
    return placed


def line_of(points):
    if len(points) >= 2:
        return LineString(points)
    return None


def new_pairs(inputs, outputs):
    """Pairs of segments whose outputs intersect and whose inputs do not."""
    geometries = []
    owners = []
    for index, points in enumerate(outputs):
        line = line_of(points)
        if line is not None:
            geometries.append(line)
            owners.append(index)
    tree = STRtree(geometries)
    position = {id(g): k for k, g in enumerate(geometries)}
    input_lines = {}
    crossing = overlapping = touching = 0
    for k, geometry in enumerate(geometries):
        for other in tree.query(geometry):
            m = position[id(other)]
            if m <= k or not geometry.intersects(other):
                continue
            a, b = owners[k], owners[m]
            for index in (a, b):
                if index not in input_lines:
                    input_lines[index] = line_of(inputs[index])
            if input_lines[a] is not None and input_lines[b] is not None and \
                    input_lines[a].intersects(input_lines[b]):
                continue
            if geometry.crosses(other):
                crossing += 1
            elif geometry.touches(other):
                touching += 1
            else:
                overlapping += 1
    return crossing, overlapping, touching


def main(arguments):
    if len(arguments) == 3 and arguments[0] == "--geojson":
        segments, rings = read_mapgen(arguments[1])
        write_geojson(segments, rings, arguments[2])
        return 0
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    inputs, rings = read_mapgen(arguments[0])
    if arguments[1].endswith((".geojson", ".json")):
        outputs = read_geojson(arguments[1], len(inputs))
    else:
        outputs, _ = read_mapgen(arguments[1])
        if len(outputs) < len(inputs):
            outputs = aligned(inputs, outputs)
    if len(outputs) != len(inputs):
        print(f"{arguments[1]}: {len(outputs)} segments, the input has {len(inputs)}",
              file=sys.stderr)
        return 1
    collapsed = invalid = left_out = 0
    for points, source, ring in zip(outputs, inputs, rings):
        if source and not points:
            left_out += 1
            continue
        if not ring:
            continue
        # A point written twice in a row adds nothing to a ring (GEOS passes over it too).
        distinct = [p for k, p in enumerate(points) if k == 0 or p != points[k - 1]]
        if len(distinct) < 4:
            collapsed += 1
        elif Polygon(source).is_valid and not Polygon(points).is_valid:
            invalid += 1
    crossing, overlapping, touching = new_pairs(inputs, outputs)
    kept = sum(len(points) for points in outputs)
    print(f"points {kept}, rings below 4 points {collapsed}, rings made invalid {invalid}, "
          f"new intersecting pairs {crossing + overlapping + touching} "
          f"({crossing} crossing / {overlapping} overlapping / {touching} touching)"
          + (f", segments left out {left_out}" if left_out else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
