#!/usr/bin/python3
"""Checks the smooth raster against a renderer that shares no code with it: the smooth PNG of the
default drawing, numbers off, against headless Chromium's rendering of the smooth SVG at the same
size, pixel by pixel.
Usage: smooth_chromium_check.py PATH/TO/goldspiral-render WORKDIR

Chromium draws a circle as a flattened path, up to about a tenth of a pixel inside the true
circle, so its edge pixels are as much as 95 levels off ours where the picture is right; the flat
pixels agree exactly. Measured at 800 pixels: 98.4% of the pixels within 4 levels, 99.98% within
64. A circle misplaced by a quarter of a pixel, a radius a quarter of a pixel off, or the rounded
places of the sharp SVG leave 99.7% or fewer within 64 levels (a half pixel's error, 98.5%), so
this check asks 98% within 4 levels and 99.9% within 64."""
import os, shutil, sys
from PIL import Image

from renderer_check import check, chromium_screenshot, fails, path, run
from requirement import need

# The fraction of pixels whose channels are all within each number of levels.
def within(a, b, levels):
    counts = [0] * 256
    for i in range(0, len(a), 3):
        counts[max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))] += 1
    return {n: sum(counts[:n + 1]) / (len(a) // 3) for n in levels}

chromium = shutil.which("chromium")
if need(chromium is not None, "chromium, to render the smooth SVG", fails):
    for size in (800, 1000):
        png, svg, page, shot = (path(f"smooth-{size}.{ext}") for ext in ("png", "svg", "html", "shot.png"))
        r = run("--edges", "smooth", "--numbers", "off", "--size", str(size), "--png", png, "--svg", svg)
        check(r.returncode == 0, f"{size}: exit {r.returncode} {r.stderr}")
        with open(page, "w") as html:
            html.write(f'<html><body style="margin:0"><img src="{os.path.basename(svg)}"></body></html>')
        chromium_screenshot(chromium, page, shot, size)
        ours, theirs = Image.open(png).convert("RGB"), Image.open(shot).convert("RGB")
        if theirs.size != ours.size:
            check(False, f"{size}: Chromium's picture is {theirs.size}")
            continue
        a, b = ours.tobytes(), theirs.tobytes()
        # A picture of circles with smooth edges: many pixels neither background nor circle.
        edges = sum(1 for i in range(0, len(a), 3) if 0 < a[i] < 255)
        check(edges > 10 * size, f"{size}: only {edges} pixels of the PNG are partly covered")
        got = within(a, b, (4, 64))
        check(got[4] >= 0.98 and got[64] >= 0.999,
              f"{size}: {got[4]:.4%} of the pixels within 4 levels (want 98%), {got[64]:.4%} within 64 (want 99.9%)")
        print(f"{size}: {got[4]:.4%} within 4 levels, {got[64]:.4%} within 64")

print("\n".join("FAIL " + f for f in fails) or "the smooth PNG is Chromium's rendering of the smooth SVG")
sys.exit(1 if fails else 0)
