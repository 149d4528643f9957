#!/usr/bin/python3
"""Renders the default drawing with goldspiral-render and reads the BMP back with decoders
that share no code with ours: Python PIL and ImageMagick's identify.
Usage: decode_bmp.py PATH/TO/goldspiral-render WORKDIR"""
import os, struct, subprocess, sys
from PIL import Image

render, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
path = os.path.join(work, "default.bmp")
subprocess.run([render, "-o", path], check=True)
fails = []

with open(path, "rb") as f:
    data = f.read()
header = struct.unpack("<2sIHHIIiiHHIIiiII", data[:54])
want = (b"BM", 2560054, 0, 0, 54, 40, 800, 800, 1, 32, 0, 2560000, 0, 0, 0, 0)
if header != want:
    fails.append(f"header {header}")

image = Image.open(path)
if image.size != (800, 800):
    fails.append(f"PIL size {image.size}")
rgb = image.convert("RGB")
red, black, white = (255, 0, 0), (0, 0, 0), (255, 255, 255)
# Background in the corners, red at circle edges, white in the strokes of the first "1".
for xy, colour in (((2, 2), black), ((797, 797), black), ((765, 400), red), ((187, 204 + 60), red),
                   ((424 - 55, 678), red), ((199, 317 + 45), red)):
    if rgb.getpixel(xy) != colour:
        fails.append(f"pixel {xy} is {rgb.getpixel(xy)}, want {colour}")
label = [rgb.getpixel((x, y)) for x in range(651, 700) for y in range(337, 440)]
if label.count(white) < 300:
    fails.append(f"label 1 has {label.count(white)} white pixels")
# Every pixel is background, circle, label white, or white antialiased over red or black.
colours = set(rgb.getdata())
if any(g != b or (r != 255 and r != g) for r, g, b in colours):
    fails.append(f"unexpected colours {sorted(colours)[:8]}")

identify = subprocess.run(["identify", "-format", "%m %w %h", path], capture_output=True, text=True)
if identify.stdout.split()[1:] != ["800", "800"] or identify.returncode != 0:
    fails.append(f"identify: {identify.stdout} {identify.stderr}")

print("\n".join("FAIL " + f for f in fails) or "BMP decodes as drawn")
sys.exit(1 if fails else 0)
