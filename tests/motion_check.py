#!/usr/bin/python3
"""Checks goldspiral-render's videos with readers that share no code with it: ffprobe for each
stream's codec, size, rate, pixel format and frame count; ffmpeg's decoders for the frames,
compared with the renderer's BMP of each frame's fields (exactly for the animated PNG, the GIF
against the animated PNG as its colours allow and beside Chromium's decoder, by PSNR for VP9
and H.264); the GIF's bytes beside FFmpeg's palettegen; the memory of 4096-pixel videos; and
--from on each video.
Usage: motion_check.py PATH/TO/goldspiral-render WORKDIR [--sanitized]"""
import math, os, subprocess, sys
from PIL import Image, ImageChops

from renderer_check import check, fails, path, render, run, sanitized, tool, work
from requirement import need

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

def round_half_up(num, den):
    return (2 * num + den) // (2 * den)

def gif_probe(video, entry):
    r = tool("ffprobe", "-v", "error", "-show_entries", entry, "-of", "csv=p=0", video)
    check(r.returncode == 0, f"ffprobe {video}: {r.stderr.decode()}")
    return r.stdout.decode().split()
def gif_starts(video): return [int(v) for v in gif_probe(video, "packet=pts")]
def gif_seconds(video): return float(gif_probe(video, "format=duration")[0])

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
        if ext == "gif":
            # The held frames are the last image shown longer; time in hundredths of a second,
            # each image from its first frame's time rounded.
            check(p.get("nb_read_frames") == str(frames), f"{what}: {p.get('nb_read_frames')} images, not {frames}")
            starts = gif_starts(v)
            check(starts == [round_half_up(100 * k, fps) for k in range(frames)], f"{what}: images start at {starts}")
            seconds = gif_seconds(v)
            check(abs(seconds - round_half_up(100 * (frames + held), fps) / 100) < 1e-6, f"{what}: {seconds} s")
        else:
            check(p.get("nb_read_frames") == str(frames + held), f"{what}: {p.get('nb_read_frames')} frames, not {frames + held}")
            check(abs(rate(p.get("avg_frame_rate", "0")) - fps) < 0.01, f"{what}: rate {p.get('avg_frame_rate')}")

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

# --- GIF: each frame as the animated PNG shows it, as its colours allow --------------------------
# A run of equal frames is one image. A frame of at most 256 colours is exact; in one of more, a
# pixel that is not its own colour either did not change and shows what it showed, or changed and
# shows the nearest of the colours the changed pixels show.
def distinct(frames):
    out = []
    for f in frames:
        if not out or out[-1] != f: out.append(f)
    return out
def colours(data):
    return [data[i:i + 3] for i in range(0, len(data), 3)]
def check_gif(name, gif, truth_frames):
    got, truth = distinct(frames_of(gif, size_of[gif])), distinct(truth_frames)
    check(len(got) == len(truth), f"gif {name}: {len(got)} images for {len(truth)} different frames")
    cut = 0
    for i, (have, want) in enumerate(zip(got, truth)):
        if have == want: continue
        w, h = colours(want), colours(have)
        if len(set(w)) <= 256 or i == 0:
            check(False, f"gif {name} frame {i} of {len(set(w))} colours is not exact")
            continue
        cut += 1
        bw, bh = colours(truth[i - 1]), colours(got[i - 1])
        made = {h[p] for p in range(len(w)) if w[p] != bw[p]}
        for p in range(len(w)):
            if h[p] == w[p]: continue
            if w[p] == bw[p]:
                if h[p] != bh[p]:
                    check(False, f"gif {name} frame {i}: unchanged pixel {p} changed"); break
                continue
            dist = lambda c: sum((x - y) ** 2 for x, y in zip(w[p], c))
            if dist(h[p]) != min(dist(c) for c in made):
                check(False, f"gif {name} frame {i}: {tuple(w[p])} shown as {tuple(h[p])}, not the nearest"); break
    return cut
size_of = {}
sweep = ("sweep of many colours", ["--animate", "x0=0..300", "--frames", "4"], 120, None)
for name, args, size, _ in (cases[0], cases[4], cases[5], sweep,
                            ("default", ["--animate", "count", "--frames", "3"], 200, None)):
    stem = name.replace(' ', '_').replace(',', '')
    gif = make(f"{stem}.gif", *args, "--size", str(size))
    apng = make(f"{stem}_truth.png", *args, "--size", str(size))
    size_of[gif] = size
    cut = check_gif(name, gif, frames_of(apng, size))
    if name == sweep[0]:
        check(cut > 0, f"gif {name}: no frame had its colours cut")  # the rule above was tried

# Chromium's decoder shows the same frames for the same times as ffmpeg's.
import base64, json, shutil, tempfile, time
chromium = shutil.which("chromium")
if need(chromium is not None, "chromium, to read the GIF as a browser does", fails):
    page = """<html><body><pre id=out>pending</pre><script>
const bytes = Uint8Array.from(atob("%s"), c => c.charCodeAt(0));
(async () => {
  const out = document.getElementById("out");
  try {
    const decoder = new ImageDecoder({data: bytes, type: "image/gif"});
    await decoder.tracks.ready;
    const lines = [];
    const canvas = document.createElement("canvas");
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; ++i) {
      const {image} = await decoder.decode({frameIndex: i});
      canvas.width = image.displayWidth; canvas.height = image.displayHeight;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
      const rgb = new Uint8Array(rgba.length / 4 * 3);
      for (let j = 0, k = 0; j < rgba.length; j += 4) { rgb[k++] = rgba[j]; rgb[k++] = rgba[j + 1]; rgb[k++] = rgba[j + 2]; }
      let text = ""; for (const b of rgb) text += String.fromCharCode(b);
      lines.push(image.duration + " " + btoa(text));
      image.close();
    }
    out.textContent = lines.join(" ");
  } catch (e) { out.textContent = "error " + e; }
})();
</script></body></html>"""
    def page_text(html, timeout=180):
        """The text of the page's #out once it is no longer "pending", asked of Chromium over its
        debugging pipe (its own dump of the page does not wait for the page's promises)."""
        to_r, to_w = os.pipe()
        from_r, from_w = os.pipe()
        def pipes():  # the child's 3 and 4, inheritable (a pipe's own end may already be 3)
            a, b = os.dup(to_r), os.dup(from_w)
            os.dup2(a, 3)
            os.dup2(b, 4)
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)
        profile = tempfile.mkdtemp()
        browser = subprocess.Popen([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                                    "--disable-background-networking", "--disable-component-update", "--disable-sync",
                                    f"--user-data-dir={profile}", "--remote-debugging-pipe", "about:blank"],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, close_fds=False, preexec_fn=pipes)
        os.close(to_r)
        os.close(from_w)
        replies, buffer, ids = {}, b"", iter(range(1, 1 << 30))
        def ask(method, params, session=None):
            n = next(ids)
            message = {"id": n, "method": method, "params": params}
            if session: message["sessionId"] = session
            os.write(to_w, json.dumps(message).encode() + b"\0")
            nonlocal buffer
            while n not in replies:
                chunk = os.read(from_r, 1 << 20)
                if not chunk: raise RuntimeError("chromium closed its pipe")
                buffer += chunk
                while b"\0" in buffer:
                    one, buffer = buffer.split(b"\0", 1)
                    reply = json.loads(one)
                    if "id" in reply: replies[reply["id"]] = reply
            return replies.pop(n).get("result", {})
        text = "pending"
        try:
            target = ask("Target.createTarget", {"url": "file://" + os.path.abspath(html)})["targetId"]
            session = ask("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
            deadline = time.time() + timeout
            while text == "pending" and time.time() < deadline:
                time.sleep(0.2)
                found = ask("Runtime.evaluate", {"expression": "document.getElementById('out').textContent",
                                                 "returnByValue": True}, session)
                text = found.get("result", {}).get("value", "pending")
            ask("Browser.close", {})
        except (RuntimeError, KeyError, OSError) as e:
            text = f"error {e}"
        browser.wait(timeout=60)
        os.close(to_w)
        os.close(from_r)
        shutil.rmtree(profile, ignore_errors=True)
        return text
    for stem, size in (("growth", 160), ("sweep_of_many_colours", 120)):
        gif = path(f"{stem}.gif")
        html = path(f"{stem}.html")
        open(html, "w").write(page % base64.b64encode(open(gif, "rb").read()).decode())
        text = page_text(html).split()
        read = bool(text) and text[0].isdigit()
        check(read, f"chromium did not read {stem}.gif: {' '.join(text)[:200]}")
        shown = [(int(text[i]), base64.b64decode(text[i + 1])) for i in range(0, len(text) - 1, 2)] if read else []
        starts = gif_starts(gif) + [round(gif_seconds(gif) * 100)]
        check([f for _, f in shown] == frames_of(gif, size), f"chromium shows {stem}.gif otherwise than ffmpeg ({text[:1]})")
        check([d for d, _ in shown] == [(b - a) * 10000 for a, b in zip(starts, starts[1:])],
              f"chromium times {stem}.gif otherwise: {[d for d, _ in shown]}")

# --- GIF size: at most half again what FFmpeg's palettegen and paletteuse make of the same frames --
for name, args, size in (("growth", ["--animate", "count"], 800),
                         ("sweep", ["--animate", "x0=0..300", "--frames", "40"], 400)):
    gif = make(f"size_{name}.gif", *args, "--size", str(size))
    apng = make(f"size_{name}.png", *args, "--size", str(size))
    size_of[gif] = size
    check_gif(f"{name} {size}", gif, frames_of(apng, size))
    theirs = path(f"size_{name}_ffmpeg.gif")
    r = tool("ffmpeg", "-v", "error", "-y", "-i", apng, "-vf", "split[a][b];[a]palettegen[p];[b][p]paletteuse", theirs)
    check(r.returncode == 0, f"palettegen {name}: {r.stderr.decode()}")
    ours, ffmpegs = os.path.getsize(gif), os.path.getsize(theirs)
    print(f"gif {name} at {size}: {ours} bytes, palettegen and paletteuse {ffmpegs} ({ours / ffmpegs:.2f}x)")
    check(ours <= 1.5 * ffmpegs, f"gif {name}: {ours} bytes, {ours / ffmpegs:.2f}x palettegen's {ffmpegs}")

# --- Memory: a short video at the largest size within 512 MiB resident ---------------------------
# The heavy ring (the drawing's own memory at its largest), a sweep (every GIF frame cut to 255
# colours) and a growth. WebM at 2048 only: libvpx 1.12 zeroes a token buffer of 48 bytes a pixel
# whatever its settings, 800 MB at 4096.
heavy = ["--count", "10001", "--ratio", "100000", "--animate", "radius=70..90", "--frames", "4"]
for ext, size, args in () if sanitized else (
        ("mp4", 4096, heavy), ("gif", 4096, ["--animate", "x0=0..300", "--frames", "4"]),
        ("png", 4096, ["--animate", "count", "--frames", "3"]), ("webm", 2048, heavy)):
    peak_file = path("peak")
    r = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak_file, render, *args, "--size", str(size),
                        "--video", path(f"memory.{ext}")], capture_output=True, text=True)
    check(r.returncode == 0, f"memory {ext}: {r.stderr}")
    peak = int(open(peak_file).read().split()[-1]) / 1024
    print(f"{ext} at {size}: {peak:.0f} MiB resident at most")
    check(peak <= 512, f"{ext} at {size}: {peak:.0f} MiB resident")
    os.remove(path(f"memory.{ext}"))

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
