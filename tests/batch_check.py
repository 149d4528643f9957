#!/usr/bin/python3
"""Checks goldspiral-render --batch as a user runs it: the same bytes as one process per line,
failing lines among good ones, duplicate names refused before anything is written, and a
million-line batch from a pipe drawn in bounded memory.
Usage: batch_check.py PATH/TO/goldspiral-render WORKDIR [--sanitized]"""
import os, re, shlex, shutil, signal, subprocess, sys, time
from requirement import need, not_in_this_build

render, work = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
sanitized = "--sanitized" in sys.argv[3:]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
fails = []
def check(ok, what):
    if not ok: fails.append(what)
def folder(name):
    d = os.path.join(work, name)
    os.makedirs(d, exist_ok=True)
    return d
def run(*args, cwd=None, stdin=None):
    return subprocess.run([render, *args], capture_output=True, text=True, cwd=cwd, input=stdin)
def batch(lines, *args, cwd):
    with open(os.path.join(cwd, "lines.txt"), "w") as f: f.write("\n".join(lines) + "\n")
    return run("--batch", "lines.txt", *args, cwd=cwd)
def undated(name, data):
    """A PDF's bytes with its creation time, the one thing two runs may differ in, left out."""
    return re.sub(rb"/CreationDate \(D:\d+Z\)", b"/CreationDate (D:0Z)", data) if name.endswith(".pdf") else data
def files(d):
    return {n: undated(n, open(os.path.join(d, n), "rb").read()) for n in sorted(os.listdir(d)) if n != "lines.txt"}

# --- A batch writes what one process per line writes, byte for byte -------------------------
table = [  # a batch's line, and the same run with its names filled
    ("--png default.png", "--png default.png"),
    ("goldspiral-render --count=20 --numbers off --png recipe.png", "--count=20 --numbers off --png recipe.png"),
    ("--count 150 --ratio 90000 --png 'p {count}-{ratio}.png' -o \"b-{count}.bmp\"",
     "--count 150 --ratio 90000 --png 'p 150-90000.png' -o b-150.bmp"),
    ("--size 1200 --png big.png -o big.bmp", "--size 1200 --png big.png -o big.bmp"),
    ("--radius 40 --color 0,128,255 --svg s.svg --svg-text outlines --pdf d-{radius}.pdf",
     "--radius 40 --color 0,128,255 --svg s.svg --svg-text outlines --pdf d-40.pdf"),
    ("--numbers off --dpi 254 --dxf cut.dxf --svg cut.svg", "--numbers off --dpi 254 --dxf cut.dxf --svg cut.svg"),
    ("--from default.png --count 30 --png from.png", "--from default.png --count 30 --png from.png"),
    ("--animate count --count 12 --size 96 --video grow.gif", "--animate count --count 12 --size 96 --video grow.gif"),
    ("--animate ratio=90000..99000 --frames 4 --count 40 --size 64 --video sweep-{count}.png",
     "--animate ratio=90000..99000 --frames 4 --count 40 --size 64 --video sweep-40.png"),
]
lines = [line for line, _ in table]
alone, together = folder("alone"), folder("together")
run("--png", "default.png", cwd=together)  # --from reads it in both
for _, line in table:
    r = run(*shlex.split(line), cwd=alone)
    check(r.returncode == 0, f"alone: {line}: {r.stderr}")
r = batch(lines, "--jobs", "3", cwd=together)
check(r.returncode == 0 and r.stderr == "", f"the batch: exit {r.returncode} {r.stderr}")
a, t = files(alone), files(together)
check(sorted(a) == sorted(t), f"names: alone {sorted(a)}, batch {sorted(t)}")
for name in a:
    check(a[name] == t.get(name), f"{name} differs between the batch and its own process")
check(len(a) == 13, f"the table writes 13 files, not {len(a)}")

# --- Failing lines among good ones: the good written, the bad reported, nothing partial --------
mixed = folder("mixed")
open(os.path.join(mixed, "kept.png"), "wb").write(b"old")
r = batch(["--count 5 --png good1.png",
           "--count bogus --png bad.png -o bad.bmp",
           "# a comment, and a blank line",
           "",
           "--bogus --png bad2.png",
           "--count 6 --png kept.png -o no/such/folder/x.bmp",
           "--count 7 --png 'open.png",
           "--count 8 --png good2.png --trace",
           "--count 9 --png {counts}.png",
           "--count 10 --png - ",
           "--count 11 --png good3.png"], "--jobs", "4", cwd=mixed)
check(r.returncode == 1, f"a batch with failing lines exits {r.returncode}, not 1")
reported = sorted(int(l.split(":")[1].split()[1]) for l in r.stderr.splitlines())
check(reported == [2, 5, 6, 7, 8, 9, 10], f"failing lines reported: {reported} ({r.stderr})")
check(all(l.startswith("goldspiral-render: line ") for l in r.stderr.splitlines()), r.stderr)
check("line 2: --count: 'bogus' は整数ではありません." in r.stderr, r.stderr)
check("line 5: unknown option --bogus." in r.stderr, r.stderr)
check("no/such/folder/x.bmp を作成できません" in r.stderr, r.stderr)
check(sorted(files(mixed)) == ["good1.png", "good3.png", "kept.png"], f"files: {sorted(files(mixed))}")
check(files(mixed)["kept.png"] == b"old", "a failing line's other output was put in place")
check(not [n for n in os.listdir(mixed) if n.startswith(".")], "scratch files left")
r = run("--batch", "missing.txt", cwd=mixed)
check(r.returncode == 1 and "missing.txt" in r.stderr, f"a missing batch: {r.returncode} {r.stderr}")
for args in (["--batch", "lines.txt", "--png", "x.png"], ["--jobs", "2"], ["--batch", "lines.txt", "--jobs", "0"]):
    r = run(*args, cwd=mixed)
    check(r.returncode == 2, f"{args}: exit {r.returncode}, not 2 ({r.stderr})")

# --- Two lines that would write one file: refused before anything is written ------------------
dup = folder("duplicates")
r = batch(["--count 5 --png s-{count}.png", "--count 6 --png other.png", "--count 5 --ratio 90000 --png ./s-{count}.png",
           "--count 7 --svg same.svg", "--count 8 --pdf sub/../same.svg"], cwd=dup)
check(r.returncode == 1, f"duplicates: exit {r.returncode}")
check("line 3: line 1 writes ./s-5.png too" in r.stderr and "line 5: line 4 writes sub/../same.svg too" in r.stderr, r.stderr)
check(files(dup) == {}, f"a refused batch wrote {sorted(files(dup))}")
r = run("--batch", "-", cwd=dup, stdin="--count 5 --png s.png\n--count 6 --png s.png\n--count 7 --png t.png\n")
check(r.returncode == 1 and r.stderr.startswith("goldspiral-render: line 2: line 1 writes s.png too"), r.stderr)
check(sorted(files(dup)) == ["s.png", "t.png"], f"standard input's batch wrote {sorted(files(dup))}")

# --- Sweeps: every combination, each the single picture of its fields -----------------------
sweep, single = folder("sweep"), folder("single")
r = run("--from", os.path.join(together, "recipe.png"), "--sweep", "ratio=90000..99000", "--steps", "4", "--sweep",
        "count=10..40", "--size", "200", "--png", "r{ratio}-c{count}.png", "--svg", "r{ratio}-c{count}.svg", "--jobs", "3",
        cwd=sweep)
check(r.returncode == 0 and r.stderr == "", f"the sweep: exit {r.returncode} {r.stderr}")
for ratio in (90000, 93000, 96000, 99000):
    for count in (10, 20, 30, 40):
        name = f"r{ratio}-c{count}"
        run("--numbers", "off", "--ratio", str(ratio), "--count", str(count), "--size", "200",
            "--png", name + ".png", "--svg", name + ".svg", cwd=single)
a, t = files(single), files(sweep)
check(len(a) == 32 and sorted(a) == sorted(t), f"the sweep's names {sorted(t)}")
for name in a:
    check(a[name] == t.get(name), f"the sweep's {name} differs from the single picture of its fields")
r = run("--sweep", "count=1..5", "--steps", "3", "--png", "same-{ratio}.png", cwd=folder("sweep-same"))
check(r.returncode == 2 and "count=1 and count=3 would both be same-96500.png" in r.stderr, f"{r.returncode} {r.stderr}")
check(files(folder("sweep-same")) == {}, "a refused sweep wrote a file")
bad = folder("sweep-failing")
r = run("--sweep", "count=9999..10003", "--steps", "5", "--size", "16", "--png", "c{count}.png", cwd=bad)
check(r.returncode == 1, f"a sweep with failing pictures exits {r.returncode}")
check(sorted(r.stderr.splitlines()) == ["goldspiral-render: count=10002: 円の数（n=）は 10001 までにしてね.",
                                         "goldspiral-render: count=10003: 円の数（n=）は 10001 までにしてね."], r.stderr)
check(sorted(files(bad)) == ["c10000.png", "c10001.png", "c9999.png"], f"{sorted(files(bad))}")
for args in (["--sweep", "count=1..5", "--png", "c.png"], ["--steps", "3", "--png", "c.png"],
             ["--sweep", "count", "--steps", "3", "--png", "c.png"], ["--sweep", "count=1..5", "--steps", "3", "--trace"]):
    r = run(*args, cwd=bad)
    check(r.returncode == 2, f"{args}: exit {r.returncode}, not 2 ({r.stderr})")

# --- Split by lines under GNU parallel: the same files as one batch --------------------------
if need(shutil.which("parallel") is not None, "GNU parallel (the parallel package)", fails):
    split, whole = folder("split"), folder("whole")
    many = [f"--count {10 + i} --ratio {90000 + 37 * i} --png 'p{{count}}-{{ratio}}.png'" +
            (" --svg s{count}.svg" if i % 7 == 0 else "") for i in range(60)]
    r = batch(many, "--jobs", "2", cwd=whole)
    check(r.returncode == 0, f"the whole batch: {r.stderr}")
    with open(os.path.join(split, "lines.txt"), "w") as f: f.write("\n".join(many) + "\n")
    r = subprocess.run(f"parallel --will-cite --pipe -N 7 --jobs 3 {shlex.quote(render)} --batch - --jobs 1 < lines.txt",
                       shell=True, cwd=split, capture_output=True, text=True)
    check(r.returncode == 0, f"the split batch: exit {r.returncode} {r.stderr}")
    a, t = files(whole), files(split)
    check(len(a) == 69 and sorted(a) == sorted(t), f"split names {len(t)}, whole {len(a)}")
    for name in a:
        check(a[name] == t.get(name), f"{name} differs between the split batch and the whole one")

# --- A million lines from a pipe: read as they come, in memory that does not grow with them ---
big = folder("million")
generator = "seq 1 1000000 | sed 's/.*/--count 3 --size 16 --x0 & --png {x0}.png/'"
proc = subprocess.Popen(f"{generator} | {shlex.quote(render)} --batch - --jobs 2", shell=True, cwd=big,
                        stderr=subprocess.PIPE, start_new_session=True)
def peak_kib():
    for pid in os.listdir("/proc"):
        try:
            if os.path.realpath(f"/proc/{pid}/exe") == os.path.realpath(render) and os.getsid(int(pid)) == proc.pid:
                for l in open(f"/proc/{pid}/status"):
                    if l.startswith("VmHWM:"): return int(l.split()[1])
        except (OSError, ValueError):
            pass
    return None
def wait_for(count):
    deadline = time.time() + 120
    while len(os.listdir(big)) < count and time.time() < deadline and proc.poll() is None: time.sleep(0.05)
    return peak_kib()
early, late = wait_for(1000), wait_for(5000)
drawn = len(os.listdir(big))
os.killpg(proc.pid, signal.SIGTERM)
proc.wait()
check(drawn >= 5000, f"only {drawn} pictures drawn from the pipe")
# Stopped on many threads, it leaves no staged file, and every picture whole.
check(not [n for n in os.listdir(big) if n.startswith(".")], f"scratch files left: {[n for n in os.listdir(big) if n.startswith('.')]}")
check(all(open(os.path.join(big, n), "rb").read()[:8] == b"\x89PNG\r\n\x1a\n" for n in os.listdir(big)), "a picture left partial")
check(early is not None and late is not None, "the renderer's peak memory could not be read")
if sanitized:
    not_in_this_build("the batch's peak memory: AddressSanitizer keeps freed memory in quarantine")
elif early and late:
    print(f"peak RSS after 1000 lines {early} KiB, after 5000 {late} KiB")
    check(late - early < 4096, f"peak memory grew {late - early} KiB over 4000 lines")
    check(late < 200 * 1024, f"peak memory {late} KiB")

for f in fails: print("FAIL:", f)
print(f"{len(fails)} failures")
sys.exit(1 if fails else 0)
