#!/usr/bin/python3
"""Opens goldspiral-render's DXF files in Inkscape's own DXF import, which reads an entity's
indexed colour (group 62) and not its true colour: each layer must come out in the colour nearest
to the one it was drawn in, circles, numbers and background each their own.
Usage: dxf_import_check.py PATH/TO/goldspiral-render WORKDIR"""
import os, re, subprocess, sys

render, work = sys.argv[1], sys.argv[2]
extensions = "/usr/share/inkscape/extensions"
os.makedirs(work, exist_ok=True)
fails = []

def imported_colours(dxf):
    """The colours Inkscape's import gives the entities, as {layer name: set of #RRGGBB}."""
    svg = subprocess.run(["/usr/bin/python3", os.path.join(extensions, "dxf_input.py"), dxf],
                         cwd=extensions, capture_output=True, text=True, timeout=300)
    if svg.returncode != 0:
        fails.append(f"Inkscape's import of {dxf} failed: {svg.stderr[-400:]}")
        return {}
    colours = {}
    # Inkscape puts each DXF layer into a group labelled with its name.
    for layer in re.split(r'<g[^>]*inkscape:groupmode="layer"', svg.stdout)[1:]:
        name = re.search(r'inkscape:label="([^"]*)"', layer)
        found = {c.upper() for c in re.findall(r'(?:stroke|fill):(#[0-9a-fA-F]{6})', layer)}
        if name:
            colours.setdefault(name.group(1), set()).update(found)
    return colours

def channels(hex_colour):
    return tuple(int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))

cases = [
    # fields, and the colour each layer is drawn in: circles, numbers, background
    ([], (255, 0, 0), (255, 255, 255), (0, 0, 0)),
    (["--color", "0,128,255", "--number-color", "0,0,0", "--background", "255,255,255"],
     (0, 128, 255), (0, 0, 0), (255, 255, 255)),
    (["--color", "40,160,60", "--number-color", "250,220,0", "--background", "20,20,90"],
     (40, 160, 60), (250, 220, 0), (20, 20, 90)),
]
for n, (fields, circle, number, background) in enumerate(cases):
    dxf = os.path.join(work, f"colours{n}.dxf")
    r = subprocess.run([render, "--count", "12", *fields, "--dxf", dxf], capture_output=True, text=True)
    if r.returncode != 0:
        fails.append(f"{fields}: {r.stderr}")
        continue
    colours = imported_colours(dxf)
    for layer, want in (("circles", circle), ("numbers", number), ("background", background)):
        got = colours.get(layer, set())
        if len(got) != 1:
            fails.append(f"{fields}: Inkscape shows layer {layer} in {sorted(got) or 'no colour'}")
            continue
        # The nearest indexed colour lies within a step of the index's grid of every true colour.
        shown = channels(next(iter(got)))
        if max(abs(a - b) for a, b in zip(shown, want)) > 64:
            fails.append(f"{fields}: layer {layer} drawn in {want} is shown in {shown}")
    shown = [next(iter(colours.get(l, {"?"}))) for l in ("circles", "numbers", "background")]
    if len(set(shown)) != 3:
        fails.append(f"{fields}: the layers are not told apart by colour: {shown}")

if fails:
    print("\n".join(fails))
    sys.exit(1)
print("Inkscape's DXF import shows every layer in its colour")
