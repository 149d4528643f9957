#!/usr/bin/python3
"""Runs goldspiral's benchmarks and prints each workload's median beside its floor, and the
whole-process and window workloads in Y (1000 memsets of the 800 x 800 picture, timed in the
same run), as Markdown tables. Usage: bench/ratios.py BUILD_DIR [--repetitions N]"""
import json, subprocess, sys

build = sys.argv[1] if len(sys.argv) > 1 else "build"
repetitions = sys.argv[sys.argv.index("--repetitions") + 1] if "--repetitions" in sys.argv else "7"
floors = {
    "DefaultSpansFloor": "MemsetFloor", "DefaultSpansWideFloor": "DefaultSpansFloor",
    "DefaultNumbered": "DefaultSpansFloor", "DefaultNumberedInOrder": "DefaultSpansFloor",
    "DefaultUnnumbered": "DefaultSpansFloor",
    "HeavyNumbered": "HeavySpansFloor", "HeavyNumberedInOrder": "HeavySpansFloor",
    "HeavyUnnumbered": "HeavySpansFloor",
    # Any colour scheme at most 1.05x one colour.
    "HeavyGradient": "HeavyNumbered", "HeavyMapArmsContrast": "HeavyNumbered", "HeavyListContrast": "HeavyNumbered",
    "DefaultNumberedSmooth": "DefaultNumbered", "DefaultUnnumberedSmooth": "DefaultUnnumbered",
    "HeavyNumberedSmooth": "HeavyNumbered", "HeavyUnnumberedSmooth": "HeavyUnnumbered",
    "MaxRadius": "MaxRadiusSpansFloor", "WholePictureCircles": "WholePictureSpansFloor",
    "FarOffGiant": "FarOffGiantSpansFloor", "EncodeBmp": "CopyFloor", "SaveBmp": "WriteFloor",
    "WriteFloorFlushedFolder": "WriteFloor", "SaveBmpKeepingAclAndAttributes": "WriteFloor",
    "RendererHelpFloor": "ProcessFloor", "RendererTraceOnly": "RendererHelpFloor",
    "RendererToDevNull": "RendererHelpFloor", "RendererProcess": "RendererHelpFloor",
    "Bands4000Unnumbered": "Bands4000SpansFloor", "Bands4000Numbered": "Bands4000SpansFloor",
    "Bands4000NumberedSmooth": "Bands4000Numbered", "Bands4000UnnumberedSmooth": "Bands4000Unnumbered",
    "Png16000Process": "Png16000EncoderFloor",
    "ExportLargePng/real_time": "RendererLargePng/real_time",
    # 1000 PNGs: one batch against the encoder alone, and a process each against the batch
    "Batch1000Png/real_time": "PngEncoder1000Floor/real_time", "Xargs1000Png/real_time": "Batch1000Png/real_time",
}
for kind in ("webm", "mp4", "gif", "png"):
    floors[f"Growth200/{kind}"] = f"Encoder200/{kind}"
in_y = ("RendererProcess", "Overdraw", "DrawHeavyClicked", "DrawClicked", "WindowShown")

peaks = {}  # the largest resident set of a whole process, where measured
own_ratios = {}  # the ratio a workload measures itself, against a floor run in turn with it, and the floor's time

def medians(binary):
    out = subprocess.run([binary, f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    runs = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    for b in runs:
        if "peak_MB" in b: peaks[name(b)] = b["peak_MB"]
        if "ratio" in b: own_ratios[name(b)] = (b["ratio"], b["floor_ms"])
    # Such a workload's time is its own (its process's, or its drawing's), not the pair's.
    return {name(b): b.get("renderer_ms", b.get("own_ms", b["real_time"])) for b in runs}

def name(b):
    """A run's name without the BM_ and the /iterations:N and /repeats:N a fixed count adds."""
    parts = b["run_name"].removeprefix("BM_").split("/")
    return "/".join(p for p in parts if not p.startswith(("iterations:", "repeats:")))

m = medians(f"{build}/bench/render_bench")
try:
    m.update(medians(f"{build}/bench/batch_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
try:
    m.update(medians(f"{build}/bench/replay_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
try:
    m.update(medians(f"{build}/bench/colour_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
try:
    m.update(medians(f"{build}/bench/motion_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
try:
    m.update(medians(f"{build}/bench/window_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
y = 1000 * m["MemsetFloor"]
print(f"Y = 1000 memsets of the picture = {y:.1f} ms\n")
print("| workload | median (ms) | floor | ratio | in Y | peak MB |\n|---|---:|---|---:|---:|---:|")
for name, t in m.items():
    floor = floors.get(name)
    ratio = f"{t / m[floor]:.2f}" if floor else ""
    if name in own_ratios:
        floor = f"its floor, in turn ({own_ratios[name][1]:.3f} ms)"
        ratio = f"{own_ratios[name][0]:.2f}"
    ys = f"{t / y:.2f}" if name.startswith(in_y) else ""
    peak = f"{peaks[name]:.0f}" if name in peaks else ""
    print(f"| {name} | {t:.3f} | {floor or '—'} | {ratio} | {ys} | {peak} |")
