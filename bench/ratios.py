#!/usr/bin/python3
"""Runs goldspiral's benchmarks and prints each workload's median beside its floor, as a
Markdown table. Usage: bench/ratios.py BUILD_DIR"""
import json, subprocess, sys

build = sys.argv[1] if len(sys.argv) > 1 else "build"
floors = {
    "DefaultSpansFloor": "MemsetFloor",
    "DefaultNumbered": "DefaultSpansFloor", "DefaultUnnumbered": "DefaultSpansFloor",
    "HeavyNumbered": "HeavySpansFloor", "HeavyUnnumbered": "HeavySpansFloor",
    "MaxRadius": "MaxRadiusSpansFloor", "WholePictureCircles": "WholePictureSpansFloor",
    "FarOffGiant": "FarOffGiantSpansFloor", "EncodeBmp": "CopyFloor", "SaveBmp": "WriteFloor",
    "RendererHelpFloor": "ProcessFloor", "RendererProcess": "RendererHelpFloor",
}
def medians(binary):
    out = subprocess.run([binary, "--benchmark_repetitions=7", "--benchmark_report_aggregates_only=true",
                          "--benchmark_format=json"], capture_output=True, text=True, check=True).stdout
    return {b["run_name"].removeprefix("BM_"): b["real_time"] for b in json.loads(out)["benchmarks"]
            if b.get("aggregate_name") == "median"}

m = medians(f"{build}/bench/render_bench")
try:
    m.update(medians(f"{build}/bench/window_bench"))
except (OSError, subprocess.CalledProcessError):
    pass
print("| workload | median (ms) | floor | ratio |\n|---|---:|---|---:|")
for name, t in m.items():
    floor = floors.get(name)
    if floor:
        ratio = t / m[floor]
    else:
        ratio, floor = None, "—"
    print(f"| {name} | {t:.3f} | {floor} | {'' if ratio is None else f'{ratio:.1f}'} |")
