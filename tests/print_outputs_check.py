#!/usr/bin/python3
"""Checks goldspiral-render's pictures at other sizes and its PDF and DXF outputs with readers
that share no code with the program: poppler (pdfinfo, pdffonts, pdftotext, pdftoppm), ezdxf,
PIL, ImageMagick's identify, headless Chromium, and prlimit for the memory of a huge PNG.
Usage: print_outputs_check.py PATH/TO/goldspiral-render WORKDIR [--sanitized]"""
import os, re, shutil, subprocess, sys
from PIL import Image, ImageChops, ImageFilter

from renderer_check import check, chromium_screenshot, fails, path, render, run, sanitized, tool
from requirement import need, not_in_this_build

def trace_of(*args):
    r = run("--trace", *args)
    check(r.returncode == 0, f"trace {args}: {r.stderr}")
    return [l.split() for l in r.stdout.splitlines()]

def near_edges(picture):
    """Pixels of the picture within two pixels of a change of colour."""
    grey = picture.convert("L")
    spread = ImageChops.difference(grey.filter(ImageFilter.MaxFilter(5)), grey.filter(ImageFilter.MinFilter(5)))
    return spread.point(lambda v: 255 if v > 0 else 0)

def disagreement_off_edges(picture, reference, tolerance=48):
    """How many pixels away from the reference's edges differ by more than the tolerance."""
    diff = ImageChops.difference(picture.convert("RGB"), reference.convert("RGB")).convert("L")
    far = diff.point(lambda v: 255 if v > tolerance else 0)
    return sum(1 for d, e in zip(far.getdata(), near_edges(reference).getdata()) if d and not e)

# --- Scaled rasters ------------------------------------------------------------------------
for numbers in ("on", "off"):
    base = run("-o", path("800.bmp"), "--png", path("800.png"), "--numbers", numbers)
    sized = run("-o", path("800s.bmp"), "--png", path("800s.png"), "--size", "800", "--numbers", numbers)
    check(base.returncode == 0 and sized.returncode == 0, "800 pictures")
    for ext in ("bmp", "png"):
        check(open(path(f"800.{ext}"), "rb").read() == open(path(f"800s.{ext}"), "rb").read(),
              f"--size 800 changes the {ext} (numbers {numbers})")
    r = run("-o", path("1600.bmp"), "--png", path("1600.png"), "--size", "1600", "--numbers", numbers)
    check(r.returncode == 0, f"1600: {r.stderr}")
    big = Image.open(path("1600.png"))
    check(big.size == (1600, 1600), f"1600 png is {big.size}")
    check(Image.open(path("1600.bmp")).convert("RGB").tobytes() == big.convert("RGB").tobytes(), "1600 BMP and PNG differ")
    small = Image.open(path("800.bmp"))
    off = disagreement_off_edges(big.reduce(2), small)
    check(off == 0, f"1600 downsampled differs from 800 off the edges at {off} pixels (numbers {numbers})")

# Above 4096 pixels the picture is painted in bands: the BMP (from the bottom up) and the PNG
# (from the top down) hold the same pixels, and standard output takes the same bytes.
r = run("-o", path("4500.bmp"), "--png", path("4500.png"), "--size", "4500")
check(r.returncode == 0, f"4500: {r.stderr}")
check(Image.open(path("4500.bmp")).convert("RGB").tobytes() == Image.open(path("4500.png")).convert("RGB").tobytes(),
      "banded BMP and PNG differ")
piped = subprocess.run([render, "--size", "4500", "-o", "-"], capture_output=True)
check(piped.returncode == 0 and piped.stdout == open(path("4500.bmp"), "rb").read(), "the banded BMP on standard output differs")
check(piped.stderr == b"", f"a progress line where standard error is no terminal: {piped.stderr[:80]}")

# On a terminal the progress line names the file as every message does: an escape sequence in
# the name reaches the terminal escaped, never raw.
import pty
leader, follower = pty.openpty()
hostile = path("\x1b]0;retitled\x07\x1b[2J.png")
r = subprocess.run([render, "--size", "4500", "--png", hostile], stdout=subprocess.DEVNULL, stderr=follower)
os.close(follower)
shown = b""
while True:
    try:
        chunk = os.read(leader, 65536)
    except OSError:
        break
    if not chunk: break
    shown += chunk
os.close(leader)
check(r.returncode == 0 and b"100%" in shown, f"no progress line on a terminal: {shown[-200:]}")
check(b"\x1b" not in shown and b"\x07" not in shown and b"\\x1b]0;retitled" in shown,
      f"the progress line shows the name raw: {shown[:200]}")
if os.path.exists(hostile): os.remove(hostile)

# The same shapes at any size: ellipses and texts one for one, each box s times the 800 one.
t800 = trace_of()
for size in (1, 333, 801, 2400):
    t = trace_of("--size", str(size))
    s = size / 800
    check([o[0] for o in t] == [o[0] for o in t800], f"size {size}: another sequence of operations")
    check(t[0] == ["fill", "0", "0", str(size + 1), str(size + 1), "0"], f"size {size}: background {t[0]}")
    for a, b in zip(t, t800):
        if a[0] == "ellipse":
            want = [int(v) * s for v in b[1:5]]
            if any(abs(int(g) - w) > s + 1 for g, w in zip(a[1:5], want)):
                fails.append(f"size {size}: {a} is not {s} x {b}"); break
        if a[0] == "text" and (a[4] != b[4] or abs(int(a[3]) - int(b[3]) * s) > s / 2 + 1):
            fails.append(f"size {size}: {a} is not {s} x {b}"); break
# A drawing that stops stops at the same circle.
for size in ("800", "1600", "100"):
    r = run("--trace", "--size", size, "--ratio", "200000")
    check(r.returncode == 1 and sum(1 for l in r.stdout.splitlines() if l.startswith("ellipse")) == 55,
          f"size {size}: the growing drawing does not stop after 55 circles")

# Sizes beyond a format's limit are refused before anything is drawn.
for args, words in ((["--size", "32768", "-o", path("no.bmp")], "too large for a BMP"),
                    (["--size", "32769", "--png", path("no.png")], "from 1 to 32768"),
                    (["--size", "0", "--png", path("no.png")], "from 1 to 32768"),
                    (["--dpi", "0", "--pdf", path("no.pdf")], "--dpi takes")):
    r = run(*args)
    check(r.returncode == 2 and words in r.stderr, f"{args}: exit {r.returncode}, {r.stderr.strip()}")
check(not any(os.path.exists(path(n)) for n in ("no.bmp", "no.png", "no.pdf")), "a refused size wrote a file")

# PNG resolution from --dpi, as identify reads it.
for dpi in (96, 300, 72):
    run("--png", path(f"dpi{dpi}.png"), "--dpi", str(dpi), "--size", "400")
    out = tool("identify", "-format", "%w %h %x %U", path(f"dpi{dpi}.png"), text=True).stdout.split()
    check(out[:2] == ["400", "400"] and out[3] == "PixelsPerCentimeter" and
          abs(float(out[2]) - round(dpi / 0.0254) / 100) < 1e-6, f"dpi {dpi}: identify says {out}")
    check(round(Image.open(path(f"dpi{dpi}.png")).info["dpi"][0]) == dpi, f"dpi {dpi}: PIL reads another")

# --- PDF -------------------------------------------------------------------------------------
for size, dpi in ((800, 96), (800, 300), (7000, 300)):
    r = run("--pdf", path(f"p{size}-{dpi}.pdf"), "--size", str(size), "--dpi", str(dpi))
    check(r.returncode == 0, f"pdf {size} {dpi}: {r.stderr}")
    info = tool("pdfinfo", path(f"p{size}-{dpi}.pdf"), text=True).stdout
    m = re.search(r"Page size:\s+([\d.]+) x ([\d.]+) pts", info)
    want = size / dpi * 72
    check(m and abs(float(m.group(1)) - want) < 0.01 and abs(float(m.group(2)) - want) < 0.01,
          f"pdf {size}/{dpi}: page {m and m.groups()}, want {want}")
    check("Pages:           1" in info, "pdf pages")
run("--pdf", path("default.pdf"), "-o", path("default.bmp"))
fonts = tool("pdffonts", path("default.pdf"), text=True).stdout.splitlines()[2:]
check(len(fonts) == 1 and fonts[0].split()[-5:-2] == ["yes", "yes", "yes"], f"pdffonts: {fonts}")
digits = re.sub(r"\D", "", tool("pdftotext", path("default.pdf"), "-", text=True).stdout)
# The 78 numbers are text: their 9 + 69 * 2 digits, each once.
check(sorted(digits) == sorted("".join(str(k) for k in range(1, 79))), f"pdftotext finds the digits {digits}")
tool("pdftoppm", "-r", "96", "-png", "-singlefile", path("default.pdf"), path("pdf96"))
shown, bmp = Image.open(path("pdf96.png")).convert("RGB"), Image.open(path("default.bmp")).convert("RGB")
check(shown.size == (800, 800), f"pdftoppm at 96 dpi gives {shown.size}")
off = disagreement_off_edges(shown, bmp, tolerance=96)
check(off < 200, f"the PDF differs from the BMP off the edges at {off} pixels")
same = sum(1 for a, b in zip(shown.getdata(), bmp.getdata()) if max(abs(x - y) for x, y in zip(a, b)) < 64)
check(same > 0.97 * 800 * 800, f"the PDF agrees with the BMP on {same / 6400:.1f}%")

# Pages beyond PDF's limit of 200 inches a side are drawn in larger units (UserUnit): mupdf, which
# knows the unit, shows the whole page at its size with the whole drawing on it, and the file is
# sound throughout.
for size, dpi in ((32768, 96), (20000, 3), (32768, 1)):
    name = path(f"huge{size}-{dpi}.pdf")
    r = run("--pdf", name, "--size", str(size), "--dpi", str(dpi))
    check(r.returncode == 0, f"pdf {size} {dpi}: {r.stderr}")
    inches = size / dpi
    check(tool("qpdf", "--check", name).returncode == 0, f"pdf {size}/{dpi}: qpdf finds faults")
    shownAt = path(f"huge{size}-{dpi}.png")
    tool("mutool", "draw", "-q", "-r", str(800 / inches), "-o", shownAt, name)
    shown = Image.open(shownAt).convert("RGB")
    check(abs(shown.size[0] - 800) <= 1, f"pdf {size}/{dpi}: mupdf shows the page {shown.size} at 800 / inches dpi")
    off = disagreement_off_edges(shown.resize((800, 800)), Image.open(path("default.bmp")), tolerance=96)
    check(off < 200, f"pdf {size}/{dpi}: mupdf's page differs from the 800 BMP off the edges at {off} pixels")
    back = run("--from", name, "--trace")
    check(back.returncode == 0 and back.stdout == run("--trace").stdout, f"pdf {size}/{dpi}: its recipe is not read back")

# The heavy ring: 10001 circles in 2288 boxes, each box's last circle painting over the ones before
# it exactly, which the PDF leaves out; what it shows still agrees with the BMP, and every number
# is still in it as text.
heavy = ["--count", "10001", "--ratio", "100000"]
run(*heavy, "--pdf", path("heavy.pdf"), "-o", path("heavy.bmp"))
digits = re.sub(r"\D", "", tool("pdftotext", path("heavy.pdf"), "-", text=True).stdout)
check(sorted(digits) == sorted("".join(str(k) for k in range(1, 10002))), "pdftotext misses numbers of the heavy ring")
tool("pdftoppm", "-r", "96", "-png", "-singlefile", path("heavy.pdf"), path("heavy96"))
shown, bmp = Image.open(path("heavy96.png")).convert("RGB"), Image.open(path("heavy.bmp")).convert("RGB")
off = disagreement_off_edges(shown, bmp, tolerance=96)
check(off < 200, f"the heavy ring's PDF differs from its BMP off the edges at {off} pixels")

# --- DXF -------------------------------------------------------------------------------------
import ezdxf
# One command at one size is one figure: the PNG of a poster, its PDF as poppler draws it and its
# DXF's circles as ezdxf reads them are the same drawing, the one the trace shows at that size.
size, dpi = 7000, 300
r = run("--size", str(size), "--dpi", str(dpi), "--png", path("one.png"), "--pdf", path("one.pdf"), "--dxf", path("one.dxf"))
check(r.returncode == 0, f"one figure: {r.stderr}")
painted = []  # centre and half the larger side of each box the PNG paints, in its pixels
for op in trace_of("--size", str(size)):
    if op[0] != "ellipse": continue
    x1, y1, x2, y2 = map(int, op[1:5])
    left, right, top, bottom = min(x1, x2), max(x1, x2) - 2, min(y1, y2), max(y1, y2) - 2
    if right >= left and bottom >= top and right >= 0 and left <= size - 1 and bottom >= 0 and top <= size - 1:
        painted.append(((left + right + 1) / 2, size - (top + bottom + 1) / 2, max(right + 1 - left, bottom + 1 - top) / 2))
mm = 25.4 / dpi
# A box made uneven by rounding at the size is an ELLIPSE, as the PNG paints it.
shapes = [e for e in ezdxf.readfile(path("one.dxf")).modelspace() if e.dxftype() in ("CIRCLE", "ELLIPSE")]
check(len(shapes) == len(painted), f"one figure: the DXF has {len(shapes)} circles, the PNG paints {len(painted)}")
def reach(e):
    return e.dxf.radius if e.dxftype() == "CIRCLE" else abs(e.dxf.major_axis.magnitude)
worst = max((max(abs(e.dxf.center.x - x * mm), abs(e.dxf.center.y - y * mm), abs(reach(e) - radius * mm))
             for e, (x, y, radius) in zip(shapes, painted)), default=0)
check(worst < 1e-6, f"one figure: a DXF circle is {worst} mm off the PNG's")
reduced = 4  # compared at a quarter of the size, where poppler's antialiasing is a pixel wide
tool("pdftoppm", "-r", str(dpi / reduced), "-png", "-singlefile", path("one.pdf"), path("one-pdf"))
shown = Image.open(path("one-pdf.png")).convert("RGB")
poster = Image.open(path("one.png")).convert("RGB").reduce(reduced)
check(shown.size == poster.size, f"one figure: poppler draws {shown.size}, the PNG is {poster.size}")
off = disagreement_off_edges(shown, poster, tolerance=96)
check(off < 400, f"one figure: the PDF differs from the PNG off the edges at {off} pixels")

for numbers, dpi in (("on", 96), ("off", 254)):
    r = run("--dxf", path(f"d{numbers}.dxf"), "--dpi", str(dpi), "--numbers", numbers)
    check(r.returncode == 0, f"dxf: {r.stderr}")
    doc = ezdxf.readfile(path(f"d{numbers}.dxf"))
    check(doc.header.get("$INSUNITS") == 4, f"$INSUNITS {doc.header.get('$INSUNITS')}")
    layers = {layer.dxf.name for layer in doc.layers}
    check({"background", "circles", "numbers"} <= layers, f"layers {layers}")
    msp = doc.modelspace()
    circles = [e for e in msp if e.dxftype() == "CIRCLE"]
    mm = 25.4 / dpi  # a pixel of the 800 picture
    painted = []
    for op in trace_of("--numbers", numbers):
        if op[0] != "ellipse": continue
        x1, y1, x2, y2 = map(int, op[1:5])
        left, right, top, bottom = min(x1, x2), max(x1, x2) - 2, min(y1, y2), max(y1, y2) - 2
        if right >= left and bottom >= top and right >= 0 and left <= 799 and bottom >= 0 and top <= 799:
            painted.append(((left + right + 1) / 2 * mm, (800 - (top + bottom + 1) / 2) * mm, (right + 1 - left) / 2 * mm))
    check(len(circles) == len(painted), f"{len(circles)} CIRCLEs, the raster paints {len(painted)}")
    for c, (x, y, radius) in zip(circles, painted):
        if abs(c.dxf.center.x - x) > 1e-6 or abs(c.dxf.center.y - y) > 1e-6 or abs(c.dxf.radius - radius) > 1e-6:
            fails.append(f"circle {c.dxf.center} r {c.dxf.radius}, want {(x, y, radius)}"); break
    check(all(c.dxf.layer == "circles" and c.rgb == (255, 0, 0) for c in circles), "circles' layer and colour")
    outlines = [e for e in msp if e.dxftype() == "LWPOLYLINE" and e.dxf.layer == "numbers"]
    check(all(p.closed and len(p) >= 3 for p in outlines), "number outlines are closed polylines")
    check((len(outlines) > 78) if numbers == "on" else not outlines, f"{len(outlines)} number outlines")
    inside = all(-1e-6 <= x <= 800 * mm + 1e-6 and -1e-6 <= y <= 800 * mm + 1e-6 for p in outlines for x, y in p.vertices())
    check(inside, "number outlines outside the page")
    if numbers == "on":
        # Each glyph is flattened once per size and moved to every number of that size: every
        # vertex lies on the edge of the white ink the BMP paints there (within a pixel).
        bmp = Image.open(path("default.bmp")).convert("RGB")
        astray = 0
        for p in outlines:
            for x, y in p.vertices():
                px, py = int(x / mm), int(800 - y / mm)
                near = [min(bmp.getpixel((px + dx, py + dy))) for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                        if 0 <= px + dx < 800 and 0 <= py + dy < 800]
                astray += max(near, default=0) < 64
        check(astray == 0, f"{astray} number outline vertices lie away from the BMP's numbers")
    background = [e for e in msp if e.dxf.layer == "background"]
    check(len(background) == 1 and background[0].closed, "one closed background outline")
    corners = sorted(background[0].vertices()) if background else []
    check(corners and abs(corners[-1][0] - 800 * mm) < 1e-6 and abs(corners[-1][1] - 800 * mm) < 1e-6, f"background {corners}")

# --- SVG physical size, as Chromium lays it out ---------------------------------------------
r = run("--svg", path("mm.svg"), "--dpi", "300")
head = open(path("mm.svg")).read(300)
check('width="67.7333mm" height="67.7333mm" viewBox="0 0 800 800"' in head, f"svg root: {head}")
run("--svg", path("default.svg"))
check('width="800" height="800" viewBox="0 0 800 800"' in open(path("default.svg")).read(300),
      "the SVG without --dpi or --size keeps its pixel size")
chromium = shutil.which("chromium")
if need(chromium is not None, "chromium, to lay out the SVG's physical size", fails):
    chromium_screenshot(chromium, path("mm.svg"), path("mm-chromium.png"))
    shot = Image.open(path("mm-chromium.png")).convert("RGB")
    # 800 / 300 inches is 256 CSS pixels: the black background ends there.
    dark = shot.convert("L").point(lambda v: 255 if v < 128 else 0).getbbox()
    check(dark is not None and abs(dark[2] - 256) <= 1 and abs(dark[3] - 256) <= 1, f"chromium shows the SVG {dark}")

# --- Recipes read back ------------------------------------------------------------------------
odd = ["--x0=-120", "--color", "0,128,255", "--count", " 7", "--ratio=$1799C", "--numbers", "off"]
run(*odd, "--pdf", path("odd.pdf"), "--dxf", path("odd.dxf"), "--png", path("odd.png"))
for ext in ("pdf", "dxf"):
    r = run("--from", path(f"odd.{ext}"), "--png", path(f"again-{ext}.png"))
    check(r.returncode == 0, f"--from {ext}: {r.stderr}")
    check(open(path(f"again-{ext}.png"), "rb").read() == open(path("odd.png"), "rb").read(), f"--from {ext} draws another picture")
r = run("--from", path("800.bmp"), "--trace")
check(r.returncode == 1 and "no goldspiral recipe" in r.stderr, f"--from a BMP: {r.stderr}")
# A DXF larger than any reader reads whole (the heavy ring on a large page): its recipe is in its
# header, read back however long the drawing after it.
heavy = ["--count", "10001", "--ratio", "100000"]
r = run(*heavy, "--dpi", "24", "--dxf", path("large.dxf"))
check(r.returncode == 0 and os.path.getsize(path("large.dxf")) > 64 << 20, f"the large DXF: {r.stderr}")
r = run("--from", path("large.dxf"), "--trace")
check(r.returncode == 0 and [l.split() for l in r.stdout.splitlines()] == trace_of(*heavy), f"--from a DXF of {os.path.getsize(path('large.dxf'))} bytes: {r.stderr}")
os.remove(path("large.dxf"))

# --- A huge PNG within bounded memory ---------------------------------------------------------
if sanitized:
    not_in_this_build("the 20000-pixel PNG: the sanitizers' shadow memory does not fit an address-space limit")
else:
    limit = 512 << 20
    r = subprocess.run(["prlimit", f"--as={limit}", render, "--size", "20000", "--png", path("huge.png")],
                       capture_output=True, text=True, timeout=600)
    check(r.returncode == 0, f"20000 png under 512 MB: exit {r.returncode} {r.stderr}")
    # Read back chunk by chunk: every CRC right, and the rows inflate to 20000 of 1 + 3 * 20000 bytes.
    import struct, zlib
    with open(path("huge.png"), "rb") as f:
        check(f.read(8) == b"\x89PNG\r\n\x1a\n", "huge png signature")
        inflate, rows_bytes, header, crcs = zlib.decompressobj(), 0, None, True
        while True:
            length, kind = struct.unpack(">I4s", f.read(8))
            data = f.read(length)
            crcs = crcs and struct.unpack(">I", f.read(4))[0] == zlib.crc32(kind + data)
            if kind == b"IHDR": header = struct.unpack(">IIBBBBB", data)
            if kind == b"IDAT": rows_bytes += len(inflate.decompress(data, 0))
            if kind == b"IEND": break
    check(header == (20000, 20000, 8, 2, 0, 0, 0), f"huge png header {header}")
    check(crcs and rows_bytes == 20000 * 60001, f"huge png: CRCs {crcs}, {rows_bytes} bytes of rows")
    os.remove(path("huge.png"))

print("\n".join("FAIL " + f for f in fails) or "pictures at other sizes, PDF and DXF check out")
sys.exit(1 if fails else 0)
