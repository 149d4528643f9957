#!/usr/bin/python3
"""Checks the renderer's style options in every output, with readers that share no code with the
program: PIL (PNG, animated PNG, GIF), poppler's pdftocairo, headless Chromium, ffprobe and FFmpeg's own
libvpx decoder (WebM), and the DXF's text.
Usage: style_outputs_check.py PATH/TO/goldspiral-render WORKDIR"""
import os, shutil, subprocess, sys
from PIL import Image

from renderer_check import check, chromium_screenshot, fails, path, run
from requirement import need

def made(*args):
    r = run(*args)
    check(r.returncode == 0, f"{args}: exit {r.returncode} {r.stderr}")
    return r

# The first circle of the default drawing, at 800 pixels, is centred at (700, 400); the
# picture's corner is background.
circle, corner = (700, 400), (2, 2)

# PNG: RGBA, transparent where no circle is, opaque in the circle's colour where one is; the
# default stays RGB.
made("--background", "none", "--png", path("none.png"), "--svg", path("none.svg"), "--pdf", path("none.pdf"))
png = Image.open(path("none.png"))
check(png.mode == "RGBA", f"--background none PNG is {png.mode}")
check(png.getpixel(corner)[3] == 0 and png.getpixel(circle) == (255, 0, 0, 255),
      f"PNG corner {png.getpixel(corner)}, circle {png.getpixel(circle)}")
check(png.text.get("goldspiral:style.background") == "none", f"PNG recipe {png.text}")
made("--png", path("plain.png"))
check(Image.open(path("plain.png")).mode == "RGB", "the default PNG is not RGB")
# The same picture, every painted pixel opaque: the RGB of the plain picture wherever alpha is 255.
plain = Image.open(path("plain.png")).convert("RGBA")
opaque = sum(1 for a, b in zip(png.getdata(), plain.getdata()) if a[3] == 255 and a != b)
check(opaque == 0, f"{opaque} opaque pixels of the transparent PNG differ from the plain PNG")

# The banded PNG, too large to hold whole, is as transparent.
made("--background", "none", "--size", "5000", "--numbers", "off", "--png", path("banded.png"))
banded = Image.open(path("banded.png"))
check(banded.mode == "RGBA" and banded.getpixel((10, 4990))[3] == 0 and banded.getpixel((4375, 2500))[3] == 255,
      f"banded PNG {banded.mode} {banded.getpixel((10, 4990))} {banded.getpixel((4375, 2500))}")
del banded

# SVG and PDF: no background rectangle.
check("<rect" not in open(path("none.svg")).read(), "the SVG without a background holds a <rect>")
pdftocairo = shutil.which("pdftocairo")
if need(pdftocairo is not None, "pdftocairo, to render the PDF with transparency", fails):
    subprocess.run([pdftocairo, "-png", "-transp", "-r", "96", "-singlefile", path("none.pdf"), path("pdf")], check=True)
    page = Image.open(path("pdf.png")).convert("RGBA")
    at = (page.width * 7 // 8, page.height // 2)
    check(page.getpixel(corner)[3] == 0 and page.getpixel(at)[3] == 255 and page.getpixel(at)[0] > 200,
          f"PDF corner {page.getpixel(corner)}, circle {page.getpixel(at)}")

# Chromium shows the SVG over a green page: green at the corner, red at the circle.
chromium = shutil.which("chromium")
if need(chromium is not None, "chromium, to show the SVG over a coloured page", fails):
    with open(path("page.html"), "w") as html:
        html.write('<html><body style="margin:0;background:#00ff00"><img src="none.svg"></body></html>')
    chromium_screenshot(chromium, path("page.html"), path("page.png"))
    shot = Image.open(path("page.png")).convert("RGB")
    check(shot.getpixel(corner) == (0, 255, 0) and shot.getpixel(circle) == (255, 0, 0),
          f"Chromium: corner {shot.getpixel(corner)}, circle {shot.getpixel(circle)}")

# BMP and MP4 cannot be transparent: refused with exit 2 and nothing written, by option or
# by a recipe read with --from.
for args, target in [(["--background", "none", "-o", path("never.bmp")], "never.bmp"),
                     (["--from", path("none.png"), "-o", path("never.bmp")], "never.bmp"),
                     (["--background", "none", "--animate", "count", "--count", "5", "--size", "64", "--video",
                       path("never.mp4")], "never.mp4")]:
    r = run(*args)
    check(r.returncode == 2 and not os.path.exists(path(target)) and "cannot be transparent" in r.stderr,
          f"{args}: exit {r.returncode}, {r.stderr.strip()}")
check(run("--from", path("none.png"), "--background", "0,0,0", "-o", path("again.bmp")).returncode == 0,
      "--background R,G,B after a file without a background does not give it back")

# Videos: WebM with VP9's alpha, animated PNG with RGBA frames.
ffprobe, ffmpeg = shutil.which("ffprobe"), shutil.which("ffmpeg")
video = ["--background", "none", "--animate", "count", "--count", "20", "--size", "200"]
made(*video, "--video", path("none.png.png"))
apng = Image.open(path("none.png.png"))
check(apng.mode == "RGBA" and getattr(apng, "n_frames", 1) == 20, f"APNG {apng.mode}, {getattr(apng, 'n_frames', 1)} frames")
apng.seek(19)
last = apng.convert("RGBA")
check(last.getpixel(corner)[3] == 0 and last.getpixel((175, 100)) == (255, 0, 0, 255),
      f"APNG's last frame: corner {last.getpixel(corner)}, circle {last.getpixel((175, 100))}")
made(*video, "--video", path("none.webm"))
if need(ffprobe is not None and ffmpeg is not None, "ffprobe and ffmpeg, to read the WebM's alpha", fails):
    probe = subprocess.run([ffprobe, "-v", "error", "-show_streams", path("none.webm")], capture_output=True,
                           text=True).stdout.lower()
    check("tag:alpha_mode=1" in probe, f"the WebM's track has no alpha_mode: {probe}")
    subprocess.run([ffmpeg, "-v", "error", "-y", "-c:v", "libvpx-vp9", "-i", path("none.webm"), "-frames:v", "1",
                    "-pix_fmt", "rgba", path("webm-frame.png")], check=True)
    frame = Image.open(path("webm-frame.png"))
    # ffprobe's own VP9 decoder shows no alpha; libvpx's reads the frames as yuva420p.
    opened = subprocess.run([ffmpeg, "-hide_banner", "-c:v", "libvpx-vp9", "-i", path("none.webm")], capture_output=True,
                            text=True).stderr
    check("yuva420p" in opened, f"libvpx does not read the WebM as yuva420p: {opened}")
    check(frame.getpixel(corner)[3] < 8 and frame.getpixel((175, 100))[3] > 247,
          f"the WebM's first frame: corner {frame.getpixel(corner)}, circle {frame.getpixel((175, 100))}")

# GIF: a transparent index wherever a frame paints nothing, read frame by frame by PIL and by
# FFmpeg's decoder against the animated PNG of the same animation (RGBA, exact): a sweep whose
# circles shrink, so that pixels painted in one frame are background in the next.
def rgba_frames(image):
    frames = []
    for i in range(getattr(image, "n_frames", 1)):
        image.seek(i)
        frames.append(image.convert("RGBA").tobytes())
    return frames
def shows_as(a, b):  # pixels of two RGBA frames: clear in both, or the same opaque colour
    wrong = 0
    for i in range(0, len(a), 4):
        if a[i + 3] == 0 and b[i + 3] == 0: continue
        if a[i:i + 4] != b[i:i + 4]: wrong += 1
    return wrong
# Without numbers its frames have few colours (a white circle among them), each shown exactly.
sweep = ["--background", "none", "--animate", "radius=100..30", "--frames", "12", "--fps", "10", "--size", "160",
         "--count", "30", "--numbers", "off", "--circle-colors", "list:#ff0000,#ffffff,#0000ff"]
made(*sweep, "--video", path("none.gif"))
made(*sweep, "--video", path("sweep.png"))
truth = rgba_frames(Image.open(path("sweep.png")))
gif = Image.open(path("none.gif"))
check(getattr(gif, "n_frames", 1) == 12, f"the GIF has {getattr(gif, 'n_frames', 1)} frames, want 12")
check(len(truth) == 12 and truth[0] != truth[-1], "the animated PNG's sweep has not 12 different frames")
shown = rgba_frames(gif)
for i, (got, want) in enumerate(zip(shown, truth)):
    wrong = shows_as(got, want)
    check(wrong == 0, f"PIL: the GIF's frame {i} differs from the animated PNG's at {wrong} pixels")
check(any(want[4 * (80 * 160 + 150) + 3] == 0 for want in truth[-1:]) and truth[0][4 * (80 * 160 + 150) + 3] == 255,
      "the sweep does not clear a pixel it painted first")
if need(ffprobe is not None and ffmpeg is not None, "ffprobe and ffmpeg, to read the GIF frame by frame", fails):
    probe = subprocess.run([ffprobe, "-v", "error", "-count_frames", "-show_entries", "stream=codec_name,nb_read_frames",
                            "-of", "default=nw=1", path("none.gif")], capture_output=True, text=True).stdout.split()
    check(probe == ["codec_name=gif", "nb_read_frames=12"], f"ffprobe reads the GIF as {probe}")
    raw = subprocess.run([ffmpeg, "-v", "error", "-i", path("none.gif"), "-f", "rawvideo", "-pix_fmt", "rgba", "-"],
                         capture_output=True).stdout
    frame_bytes = 160 * 160 * 4
    decoded = [raw[at:at + frame_bytes] for at in range(0, len(raw), frame_bytes)]
    check(len(decoded) == 12, f"FFmpeg decodes {len(decoded)} frames of the GIF, want 12")
    for i, (got, want) in enumerate(zip(decoded, truth)):
        wrong = shows_as(got, want)
        check(wrong == 0, f"FFmpeg: the GIF's frame {i} differs from the animated PNG's at {wrong} pixels")

# Every style option through --from of each kind: the recipe read back is the one written.
style = ["--circle-colors", "list:#ffffff,#000000,#ffff00,#000080", "--arms", "5", "--number-color", "contrast",
         "--background", "none"]
want = {"goldspiral:style.circles": "list:#ffffff,#000000,#ffff00,#000080", "goldspiral:style.arms": "5",
        "goldspiral:style.numbers": "contrast", "goldspiral:style.background": "none"}
made(*style, "--png", path("s.png"), "--svg", path("s.svg"), "--pdf", path("s.pdf"), "--dxf", path("s.dxf"))
made(*style, "--circle-colors", "gradient:#0000ff", "--animate", "count", "--count", "8", "--size", "64", "--video",
     path("s.webm"))
for source, expected in [("s.png", want), ("s.svg", want), ("s.pdf", want), ("s.dxf", want),
                         ("s.webm", dict(want, **{"goldspiral:style.circles": "gradient:#0000ff"}))]:
    made("--from", path(source), "--png", path("back.png"))
    got = {k: v for k, v in Image.open(path("back.png")).text.items() if k.startswith("goldspiral:style.")}
    check(got == expected, f"--from {source} reads back the style {got}")
made("--from", path("s.png"), "--png", path("back.png"))
check(list(Image.open(path("back.png")).getdata()) == list(Image.open(path("s.png")).getdata()),
      "the PNG drawn --from a styled PNG differs from it")

# The DXF gives each circle its own colour: the list's four, in turn.
lines = open(path("s.dxf")).read().split("\n")
colours = [int(lines[i + 1]) for i, l in enumerate(lines[:-1]) if l.strip() == "420"]
listed = {0xFFFFFF, 0x000000, 0xFFFF00, 0x000080}
check(listed <= set(colours), f"the DXF's true colours {sorted(set(colours))[:8]} lack some of the list's")

# A GIMP palette gives the same drawing as its colours as a list.
with open(path("p.gpl"), "w") as gpl:
    gpl.write("GIMP Palette\nName: four\nColumns: 4\n# light and dark\n255 255 255\twhite\n  0   0   0 black\n"
              "255 255 0 yellow\n0 0 128 navy\n")
made("--circle-colors", "palette:" + path("p.gpl"), "--png", path("gpl.png"))
made("--circle-colors", "list:#ffffff,#000000,#ffff00,#000080", "--png", path("list.png"))
check(Image.open(path("gpl.png")).tobytes() == Image.open(path("list.png")).tobytes(), "palette and list differ")
with open(path("bad.gpl"), "w") as gpl:
    gpl.write("GIMP Palette\n255 255 256 too bright\n")
r = run("--circle-colors", "palette:" + path("bad.gpl"), "--png", path("never.png"))
message = r.stderr.strip()
check(r.returncode != 0 and not os.path.exists(path("never.png")) and "bad.gpl" in message and "line 2" in message
      and "\n" not in message, f"a bad palette: exit {r.returncode}, {message}")

# Contrast: each number black or white, whichever contrasts more with its circle (WCAG relative
# luminance), on light and dark circles.
def luminance(c):
    def linear(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = c & 255, (c >> 8) & 255, (c >> 16) & 255
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b)
def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)
colours = "#ffffff,#000000,#ffff00,#000080,#808080,#767676,#ff0000,#0000ff,#00ff00,#777777"
trace = made("--circle-colors", "list:" + colours, "--number-color", "contrast", "--count", "10", "--trace").stdout
last, checked = None, 0
for op in (l.split() for l in trace.splitlines()):
    if op[0] == "ellipse": last = int(op[5])
    if op[0] == "text":
        number = int(op[5])
        best = 0 if contrast(last, 0) >= contrast(last, 0xFFFFFF) else 0xFFFFFF
        check(number == best, f"the number on circle colour {last:06x} is {number:06x}, want {best:06x}")
        checked += 1
check(checked == 10, f"{checked} numbers checked, want 10")

print("\n".join("FAIL " + f for f in fails) or "every output carries the style")
sys.exit(1 if fails else 0)
