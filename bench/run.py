#!/usr/bin/env python3
"""Runs each workload through formtext and through cp of the same file,
alternating runs, and prints the median wall time of each, their ratio and
formtext's peak memory (maximum resident set size, by GNU time). Each cp
writes a new r_temp.txt (the one before is removed, untimed), and each
formtext run meets cp's as the earlier answer.

Usage: run.py [--tool build/formtext] [--against OLD] [--runs 7] [--scale 1]
              [--keep DIR] [--cpus LIST] [--only NAME,...]
--against runs an earlier build of formtext too, in the same rounds, and
adds its median time and the ratio of the two.
--cpus runs both commands on one fixed CPU set (taskset -c LIST, such as
0, 0-1 or 0-3), so that the ratio holds for a machine of that many cores.
Not part of the test suite: machines are noisy, so only ratios from one
run mean anything.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


def timed(argv, cwd):
    start = time.perf_counter()
    status = subprocess.run(argv, cwd=cwd, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL).returncode
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{argv[0]} failed with status {status}")
    return elapsed


def peak_memory(argv, cwd):
    """Maximum resident set size in bytes, read by GNU time, whose own fork
    is small (a fork of this Python process would count its memory too)."""
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         text=True, check=True).stderr
    return int(out.strip().splitlines()[-1]) * 1024


def measure(tool, source, runs, pin, against=None):
    work = tempfile.mkdtemp(prefix="formtext-bench-")
    try:
        shutil.copyfile(source, os.path.join(work, "jwc_temp.txt"))
        tool_times, cp_times, old_times = [], [], []
        answer = os.path.join(work, "r_temp.txt")
        for i in range(runs + 1):  # the first round warms the caches
            if against:
                o = timed(pin + [against], work)
                if i > 0:
                    old_times.append(o)
            t = timed(pin + [tool], work)
            # cp writes a new file each time, so that its time is a plain
            # copy's whatever the tool left behind; the tool meets cp's file
            # as the earlier answer.
            os.remove(answer)
            c = timed(pin + ["cp", "jwc_temp.txt", "r_temp.txt"], work)
            if i > 0:
                tool_times.append(t)
                cp_times.append(c)
        peak = peak_memory(pin + [tool], work)
        old = statistics.median(old_times) if against else None
        return statistics.median(tool_times), statistics.median(cp_times), peak, old
    finally:
        shutil.rmtree(work)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", default=os.path.join(ROOT, "build", "formtext"))
    parser.add_argument("--against", help="an earlier formtext, run in the same rounds")
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--scale", type=float, default=1.0)
    parser.add_argument("--keep", help="directory for the generated files")
    parser.add_argument("--cpus", help="CPU list for both commands, as taskset -c takes it")
    parser.add_argument("--only", help="comma-separated workload names (file stems) to run")
    args = parser.parse_args()
    pin = ["taskset", "-c", args.cpus] if args.cpus else []
    tool = os.path.abspath(args.tool)
    against = os.path.abspath(args.against) if args.against else None
    data = args.keep or tempfile.mkdtemp(prefix="formtext-workloads-")
    if not os.path.exists(os.path.join(data, "host-1m.txt")):  # the last one written
        subprocess.run([sys.executable, os.path.join(HERE, "workloads.py"), data,
                        "--scale", str(args.scale)], check=True)
    workloads = [
        ("host-sized (example)", os.path.join(ROOT, "examples", "jwc_temp.txt")),
        ("host-like 4 KB", os.path.join(data, "host-4k.txt")),
        ("host-like 64 KB", os.path.join(data, "host-64k.txt")),
        ("host-like 1 MB", os.path.join(data, "host-1m.txt")),
        ("mixed", os.path.join(data, "mixed.txt")),
        ("all glyphs", os.path.join(data, "glyphs.txt")),
        ("one long item 1 MB", os.path.join(data, "long-1.txt")),
        ("one long item 4 MB", os.path.join(data, "long-4.txt")),
        ("one long item 16 MB", os.path.join(data, "long-16.txt")),
        ("10 million empty lines", os.path.join(data, "empty.txt")),
        ("10 million empty lines (CR LF)", os.path.join(data, "empty-crlf.txt")),
        ("a drawing of 8 MB (CR LF)", os.path.join(data, "drawing-8m.txt")),
        ("a drawing (CR LF)", os.path.join(data, "drawing.txt")),
    ]
    if args.only:
        wanted = args.only.split(",")
        workloads = [w for w in workloads if os.path.basename(w[1])[:-4] in wanted]
    earlier = " earlier | formtext / earlier |" if against else ""
    print(f"| workload | size | formtext |{earlier} cp | ratio | formtext ms/MB | peak memory |")
    print(f"|---|---:|---:|{'---:|---:|' if against else ''}---:|---:|---:|---:|")
    for name, path in workloads:
        size = os.path.getsize(path)
        t, c, peak, old = measure(tool, path, args.runs, pin, against)
        versus = f" {old * 1000:.1f} ms | {t / old:.2f} |" if against else ""
        print(f"| {name} | {size / 2**20:.2f} MiB | {t * 1000:.1f} ms |{versus} {c * 1000:.1f} ms "
              f"| {t / c:.2f} | {t * 1000 / (size / 2**20):.2f} | {peak / 2**20:.1f} MiB |",
              flush=True)
    explain = os.path.join(os.path.dirname(tool), "formtext-explain")
    if os.path.exists(explain) and not args.only:
        # The explain tool, and its check of the forms, on a 50 MB mixed
        # file and the 16 MB item: time and peak memory of one run, its
        # text thrown away.
        half = os.path.join(data, "mixed-50.txt")
        with open(os.path.join(data, "mixed.txt"), "rb") as src, open(half, "wb") as out:
            block = src.read(50 << 20)
            out.write(block[: block.rfind(b"\n") + 1])
        print()
        print("| formtext-explain on | size | time | peak memory |")
        print("|---|---:|---:|---:|")
        long16 = os.path.join(data, "long-16.txt")
        for name, path, mode in [("mixed", half, []), ("one long item 16 MB", long16, []),
                                 ("mixed, --forms", half, ["--forms"]),
                                 ("one long item 16 MB, --forms", long16, ["--forms"])]:
            start = time.perf_counter()
            peak = peak_memory(pin + [explain] + mode + [path], data)
            elapsed = time.perf_counter() - start
            print(f"| {name} | {os.path.getsize(path) / 2**20:.2f} MiB | {elapsed:.2f} s "
                  f"| {peak / 2**20:.1f} MiB |", flush=True)
    if not args.keep:
        shutil.rmtree(data)


if __name__ == "__main__":
    main()
