#!/usr/bin/python3
"""Checks goldspiral-render's SVG and PNG outputs against its trace and its BMP, with readers
that share no code with the program: Python's XML parser, PIL, and headless Chromium.
Usage: export_check.py PATH/TO/goldspiral-render WORKDIR"""
import os, shutil, sys
import xml.etree.ElementTree as ET
from PIL import Image

from renderer_check import check, chromium_screenshot, fails, path, run
from requirement import need

def draw(tag, *extra):
    r = run("--trace", "-o", path(f"{tag}.bmp"), "--png", path(f"{tag}.png"), "--svg", path(f"{tag}.svg"), *extra)
    check(r.returncode == 0, f"{tag}: exit {r.returncode} {r.stderr}")
    return [l.split() for l in r.stdout.splitlines()]

trace = draw("default")
svg = ET.parse(path("default.svg")).getroot()
ns = "{http://www.w3.org/2000/svg}"
check(svg.tag == ns + "svg" and svg.get("width") == "800" and svg.get("viewBox") == "0 0 800 800", "svg root")
circles = svg.findall(ns + "circle")
texts = svg.findall(ns + "text")

# The circles the raster paints: boxes that cover at least one pixel of the picture.
painted = []
for op in trace:
    if op[0] != "ellipse": continue
    x1, y1, x2, y2 = map(int, op[1:5])
    left, right, top, bottom = min(x1, x2), max(x1, x2) - 2, min(y1, y2), max(y1, y2) - 2
    if right >= left and bottom >= top and right >= 0 and left <= 799 and bottom >= 0 and top <= 799:
        painted.append(((left + right + 1) / 2, (top + bottom + 1) / 2, (right + 1 - left) / 2))
check(len(circles) == len(painted), f"{len(circles)} circles, the raster paints {len(painted)}")
for c, (cx, cy, r) in zip(circles, painted):
    got = (float(c.get("cx")), float(c.get("cy")), float(c.get("r")))
    if got != (cx, cy, r): fails.append(f"circle {got}, want {(cx, cy, r)}"); break
check(len(texts) == 78, f"{len(texts)} texts, want 78")
labels = [op for op in trace if op[0] == "text"]
for t, op in zip(texts, labels):
    if (t.text, int(t.get("x"))) != (op[4], int(op[1])) or int(t.get("y")) <= int(op[2]):
        fails.append(f"text {t.text} at {t.get('x')},{t.get('y')}, trace {op}"); break
check(texts and texts[0].get("font-size") == "103px" and texts[0].get("y") == "428", "label 1: 103px, baseline 428")
check(all(c.get("fill") == "#ff0000" for c in circles), "circle colours")

# Byte-identical for the same input.
first = open(path("default.svg"), "rb").read()
draw("again")
check(open(path("again.svg"), "rb").read() == first, "two SVGs of one drawing differ")

# The PNG holds exactly the BMP's pixels.
png, bmp = Image.open(path("default.png")), Image.open(path("default.bmp")).convert("RGB")
check(png.mode == "RGB" and png.info.get("gamma") is None, f"png mode {png.mode}, info {png.info}")
# sRGB, 96 dpi, and the recipe with the command line that draws it again.
check("srgb" in png.info and round(png.info.get("dpi", (0, 0))[0]) == 96, f"png sRGB and pHYs: {png.info}")
check(png.text.get("goldspiral:x0") == "300" and png.text.get("goldspiral:numbers") == "on" and
      png.text.get("goldspiral:command", "").startswith("goldspiral-render --x0=300"), f"png recipe {png.text}")
recipe = svg.find(f"{ns}metadata/{{urn:goldspiral:recipe}}recipe")
check(recipe is not None and recipe.get("ratio") == "96500" and recipe.get("color.red") == "255", "svg recipe")
check(png.tobytes() == bmp.tobytes(), "PNG pixels differ from the BMP's")

# An error writes no file.
r = run("--ratio=abc", "--svg", path("never.svg"), "--png", path("never.png"))
check(r.returncode == 1 and not os.path.exists(path("never.svg")) and not os.path.exists(path("never.png")),
      "a failed drawing wrote a file")

# Chromium shows the SVG with the raster's colours at the circle centres.
chromium = shutil.which("chromium")
if need(chromium is not None, "chromium, to compare the SVG it shows", fails):
    def shoot(tag):
        chromium_screenshot(chromium, path(tag + ".svg"), path(tag + "-chromium.png"))
        return Image.open(path(tag + "-chromium.png")).convert("RGB")
    trace = draw("plain", "--numbers=off")
    shot, raster = shoot("plain"), Image.open(path("plain.bmp")).convert("RGB")
    check(shot.size == (800, 800), f"screenshot size {shot.size}")
    for op in trace:
        if op[0] != "ellipse": continue
        x1, y1, x2, y2 = map(int, op[1:5])
        x, y = (x1 + x2) // 2 - 1, (y1 + y2) // 2 - 1
        if x2 - x1 >= 6 and 0 <= x < 800 and 0 <= y < 800 and shot.getpixel((x, y)) != raster.getpixel((x, y)):
            fails.append(f"chromium {shot.getpixel((x, y))} at {(x, y)}, raster {raster.getpixel((x, y))}"); break
    def agreement(shot, raster):
        return sum(1 for a, b in zip(shot.getdata(), raster.getdata()) if max(map(abs, (a[0]-b[0], a[1]-b[1], a[2]-b[2]))) < 64)
    same = agreement(shoot("default"), bmp)
    check(same > 0.97 * 800 * 800, f"chromium agrees with the raster on {same / 6400:.1f}% of the numbered picture")
    # The numbers as outlines need no font in the viewer, and show at least as the text does.
    draw("outlines", "--svg-text", "outlines")
    outlined = ET.parse(path("outlines.svg")).getroot()
    check(not outlined.findall(ns + "text"), "an outline SVG holds <text>")
    check(len(outlined.findall(ns + "path")) == 78, f"{len(outlined.findall(ns + 'path'))} outlined numbers, want 78")
    outlines = agreement(shoot("outlines"), bmp)
    check(outlines >= same, f"outlines agree on {outlines / 6400:.1f}%, text on {same / 6400:.1f}%")
    print(f"chromium agrees with the raster on {same / 6400:.2f}% (text), {outlines / 6400:.2f}% (outlines)")

print("\n".join("FAIL " + f for f in fails) or "SVG and PNG agree with the raster")
sys.exit(1 if fails else 0)
