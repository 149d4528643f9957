#!/usr/bin/python3
"""Checks goldspiral-render's videos with readers that share no code with it: ffprobe for each
stream's codec, size, rate, pixel format and frame count; ffmpeg's decoders for the frames,
compared with the renderer's BMP of each frame's fields (exactly for the animated PNG, within
the palette's error for the GIF, by PSNR for VP9 and H.264); and --from on each video.
Usage: motion_check.py PATH/TO/goldspiral-render WORKDIR"""
import math, os, subprocess, sys
from PIL import Image, ImageChops

render, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
fails = []
def check(ok, what):
    if not ok: fails.append(what)
def path(name): return os.path.join(work, name)
def run(*args):
    return subprocess.run([render, *args], capture_output=True, text=True)
def tool(*args):
    return subprocess.run(list(args), capture_output=True)

def still(size, *fields):
    """The renderer's BMP of these fields, as RGB bytes."""
    r = run("--size", str(size), "-o", path("still.bmp"), *fields)
    check(r.returncode == 0, f"still {fields}: {r.stderr}")
    return Image.open(path("still.bmp")).convert("RGB").tobytes()

def frames_of(video, size):
    """Every frame ffmpeg decodes, as RGB bytes, composed as a player shows them."""
    r = tool("ffmpeg", "-v", "error", "-i", video, "-f", "rawvideo", "-pix_fmt", "rgb24", "-fps_mode", "passthrough", "-")
    check(r.returncode == 0, f"ffmpeg decodes {video}: {r.stderr.decode()}")
    n = size * size * 3
    return [r.stdout[i:i + n] for i in range(0, len(r.stdout), n)]

def probe(video):
    r = tool("ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
             "stream=codec_name,width,height,avg_frame_rate,pix_fmt,nb_read_frames", "-of", "default=nw=1", video)
    check(r.returncode == 0, f"ffprobe {video}: {r.stderr.decode()}")
    return dict(l.split("=", 1) for l in r.stdout.decode().splitlines() if "=" in l)

def rate(text):
    num, _, den = text.partition("/")
    return float(num) / float(den or 1)

def make(video, *args):
    r = run(*args, "--video", path(video))
    check(r.returncode == 0, f"{video} {args}: exit {r.returncode} {r.stderr}")
    return path(video)

# --- Every kind read back by ffprobe ----------------------------------------------------------
kinds = {"webm": ("vp9", "yuv420p"), "mp4": ("h264", "yuv420p"), "gif": ("gif", None), "png": ("apng", "rgb24")}
for ext, (codec, pix) in kinds.items():
    for size, fps, frames, hold, held in ((96, 30, 7, "0", 0), (120, 12, 5, "0.25", 3)):
        v = make(f"probe{size}.{ext}", "--count", "20", "--animate", "count", "--frames", str(frames),
                 "--fps", str(fps), "--hold", hold, "--size", str(size))
        p = probe(v)
        what = f"{ext} {size}px {fps}fps"
        check(p.get("codec_name") == codec, f"{what}: codec {p.get('codec_name')}")
        check(p.get("width") == str(size) and p.get("height") == str(size), f"{what}: size {p}")
        check(pix is None or p.get("pix_fmt") == pix, f"{what}: pixel format {p.get('pix_fmt')}")
        check(p.get("nb_read_frames") == str(frames + held), f"{what}: {p.get('nb_read_frames')} frames, not {frames + held}")
        # A GIF counts time in hundredths of a second.
        check(abs(rate(p.get("avg_frame_rate", "0")) - fps) < (fps / 10 if ext == "gif" else 0.01),
              f"{what}: rate {p.get('avg_frame_rate')}")

# --- The animated PNG: every frame exactly the still of its fields -----------------------------
# (name, animation options, size, the fields of each frame)
cases = [
    ("growth", ["--count", "9", "--animate", "count"], 160, [["--count", str(k)] for k in range(1, 10)]),
    ("growth spread", ["--count", "10", "--animate", "count", "--frames", "4"], 161,
     [["--count", str(k)] for k in (1, 4, 7, 10)]),
    ("sweep, rounded", ["--count", "30", "--animate", "x0=0..10", "--frames", "4"], 150,
     [["--count", "30", "--x0", str(v)] for v in (0, 3, 7, 10)]),
    ("ratio sweep", ["--count", "40", "--numbers", "off", "--animate", "ratio=90000..99000", "--frames", "3"], 128,
     [["--count", "40", "--numbers", "off", "--ratio", str(v)] for v in (90000, 94500, 99000)]),
    ("colour sweep", ["--count", "15", "--animate", "color.green=0..255", "--frames", "3"], 100,
     [["--count", "15", "--color", f"255,{g},0"] for g in (0, 128, 255)]),
    ("held", ["--count", "5", "--animate", "count", "--fps", "10", "--hold", "0.2"], 90,
     [["--count", str(k)] for k in (1, 2, 3, 4, 5, 5, 5)]),
]
r = run("--count", "25", "--radius", "110", "--background", "0,0,64", "--numbers", "off", "--png", path("target.png"))
check(r.returncode == 0, f"tween target: {r.stderr}")
cases.append(("tween", ["--count", "5", "--animate-to", path("target.png"), "--frames", "5"], 120,
              [["--count", str(c), "--radius", str(rad), "--background", f"0,0,{b}", "--numbers", nb]
               for c, rad, b, nb in ((5, 70, 0, "on"), (10, 80, 16, "on"), (15, 90, 32, "off"),
                                     (20, 100, 48, "off"), (25, 110, 64, "off"))]))
for name, args, size, fields in cases:
    v = make(f"{name.replace(' ', '_').replace(',', '')}.png", *args, "--size", str(size))
    got = frames_of(v, size)
    check(len(got) == len(fields), f"apng {name}: {len(got)} frames, not {len(fields)}")
    for i, (frame, f) in enumerate(zip(got, fields)):
        check(frame == still(size, *f), f"apng {name}: frame {i} is not the still of {f}")

# --- Lossy videos: the last frame close to the still ------------------------------------------
# Both are compared in the video's own 4:2:0 BT.601 samples, the still converted by ffmpeg: the
# measure of what the encoder lost. (Kept at half the resolution, the colours of a red circle's
# edge on black cannot come back exactly in RGB whatever the encoder does.)
def yuv_frames(source, size):
    r = tool("ffmpeg", "-v", "error", "-i", source, "-f", "rawvideo", "-pix_fmt", "yuv420p", "-fps_mode", "passthrough", "-")
    check(r.returncode == 0, f"ffmpeg decodes {source}: {r.stderr.decode()}")
    n = size * size * 3 // 2
    return [r.stdout[i:i + n] for i in range(0, len(r.stdout), n)]
def psnr(a, b, size):
    squares = 0
    for start, side in ((0, size), (size * size, size // 2), (size * size * 5 // 4, size // 2)):
        n = side * side
        pa = Image.frombytes("L", (side, side), a[start:start + n])
        pb = Image.frombytes("L", (side, side), b[start:start + n])
        squares += sum(count * value ** 2 for value, count in enumerate(ImageChops.difference(pa, pb).histogram()))
    mse = squares / (size * size * 3 / 2)
    return float("inf") if mse == 0 else 10 * math.log10(255 ** 2 / mse)
for ext in ("webm", "mp4"):
    for size, extra in ((400, []), (256, ["--numbers", "off", "--ratio", "99000", "--count", "300"])):
        v = make(f"lossy{size}.{ext}", *extra, "--animate", "count", "--frames", "8", "--size", str(size))
        got = yuv_frames(v, size)
        check(len(got) == 8, f"{ext} {size}: {len(got)} frames")
        still(size, *extra)
        want = yuv_frames(path("still.bmp"), size)
        if got and want:
            db = psnr(got[-1], want[0], size)
            check(db > 35, f"{ext} {size}: last frame {db:.1f} dB from the still")

# --- GIF: each pixel the palette's nearest colour to the still's --------------------------------
def colours(data):
    return [data[i:i + 3] for i in range(0, len(data), 3)]
for name, args, size, fields in (cases[0], cases[4], ("default", ["--animate", "count", "--frames", "3"], 200,
                                                        [["--count", str(k)] for k in (1, 100, 200)])):
    v = make(f"{name.replace(' ', '_')}.gif", *args, "--size", str(size))
    got = frames_of(v, size)
    check(len(got) == len(fields), f"gif {name}: {len(got)} frames")
    for i, (frame, f) in enumerate(zip(got, fields)):
        want = colours(still(size, *f))
        have = colours(frame)
        used = set(have)
        check(len(used) <= 256, f"gif {name} frame {i}: {len(used)} colours")
        mapped = {}
        for w, h in zip(want, have):
            mapped.setdefault(w, set()).add(h)
        exact = len(set(want)) <= 256
        for w, hs in mapped.items():
            dist = lambda c: sum((x - y) ** 2 for x, y in zip(w, c))
            best = min(dist(u) for u in used)
            ok = len(hs) == 1 and dist(next(iter(hs))) == best and (not exact or best == 0)
            if not ok:
                check(False, f"gif {name} frame {i}: colour {tuple(w)} shown as {[tuple(h) for h in hs]}")
                break

# --- --from on a video: the same animation again --------------------------------------------
anim = ["--count", "12", "--x0", "250", "--animate", "radius=70..20", "--frames", "4", "--fps", "15", "--hold", "0.2"]
reference = open(make("again_ref.png", *anim, "--size", "96"), "rb").read()
for ext in ("webm", "mp4", "gif", "png"):
    v = make(f"source.{ext}", *anim, "--size", "96")
    again = make(f"again_{ext}.png", "--from", v, "--size", "96")
    check(open(again, "rb").read() == reference, f"--from {ext}: another animation")
    r = run("--from", v, "--trace")
    r0 = run("--count", "12", "--x0", "250", "--trace")
    check(r.returncode == 0 and r.stdout == r0.stdout, f"--from {ext} --trace: not the start's drawing")
tween = make("tween_src.webm", "--count", "5", "--animate-to", path("target.png"), "--frames", "3", "--size", "64")
back = make("tween_back.png", "--from", tween, "--size", "64")
direct = make("tween_direct.png", "--count", "5", "--animate-to", path("target.png"), "--frames", "3", "--size", "64")
check(open(back, "rb").read() == open(direct, "rb").read(), "--from a tween: another animation")

# --- Failures: a clear message and the exit status; nothing left behind ------------------------
open(path("kept.webm"), "wb").write(b"old")
if not os.path.lexists(path("full.webm")): os.symlink("/dev/full", path("full.webm"))
for args, status, words in (
        (["--animate", "count", "--video", path("x.avi")], 2, ".webm, .mp4, .gif or .png"),
        (["--animate", "count", "--size", "99", "--video", path("odd.mp4")], 2, "even size"),
        (["--animate", "count", "--size", "5000", "--video", path("big.png")], 2, "too large for a video"),
        (["--animate", "x0=5", "--video", path("r.png")], 2, "FIELD=FROM..TO"),
        (["--animate", "nothing=1..5", "--video", path("r.png")], 2, "FIELD=FROM..TO"),
        (["--animate", "count", "-o", path("a.bmp"), "--video", path("r.png")], 2, "written alone"),
        (["--video", path("r.png")], 2, "needs an animation"),
        (["--animate", "count", "--png", path("r2.png")], 2, "add --video"),
        (["--frames", "0", "--animate", "count", "--video", path("r.png")], 2, "--frames"),
        (["--fps", "1000", "--animate", "count", "--video", path("r.png")], 2, "--fps"),
        (["--hold", "-1", "--animate", "count", "--video", path("r.png")], 2, "--hold"),
        (["--count", "0", "--animate", "count", "--video", path("r.png")], 1, "no circles"),
        (["--count", "abc", "--animate", "count", "--video", path("r.png")], 1, "n="),
        (["--animate", "count=1..20000", "--size", "64", "--video", path("r.png")], 1, "n="),
        (["--animate", "ratio=100000..999999999", "--count", "200", "--frames", "3", "--size", "64",
          "--video", path("kept.webm")], 1, "不正な浮動小数点数演算命令"),
        (["--animate", "count", "--count", "3", "--size", "64", "--video", path("full.webm")], 1, "ストリームへの書き込みエラー"),
        (["--animate", "count", "--count", "3", "--size", "64", "--video", path("no/such/dir.gif")], 1, "作成できません"),
        (["--animate-to", path("missing.png"), "--video", path("r.png")], 1, "missing.png")):
    r = run(*args)
    check(r.returncode == status, f"{args}: exit {r.returncode}, not {status} ({r.stderr.strip()})")
    check(words in r.stderr and r.stderr.count("\n") == 1, f"{args}: message {r.stderr!r} lacks {words!r}")
check(open(path("kept.webm"), "rb").read() == b"old", "a failed animation changed the file it was to replace")
check(not os.path.exists(path("r.png")) and not os.path.exists(path("r2.png")), "a refused animation left a file")
leftovers = [n for n in os.listdir(work) if n.startswith(".") or "goldspiral-video" in n]
check(not leftovers, f"scratch files left: {leftovers}")

for f in fails: print("FAIL:", f)
print(f"{len(fails)} failures")
sys.exit(1 if fails else 0)
