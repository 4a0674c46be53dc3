#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Benchmarks of the onescreen runner, built with the release preset.

  bench/runner_bench.py scenes [NAME...] [--seconds 30] [--rounds 5]
      Every shipped scene (or those named) stepped headless for 30 s of game time with its
      demo (its quit dropped, so the run lasts the whole time), timed by the runner's
      --profile. Figures are medians over the rounds.
  bench/runner_bench.py rendered [NAME...] [--seconds 10] [--rounds 3]
      The same runs with every frame drawn offscreen at 720x1280 (--draw-headless: the
      software rasteriser where there is no graphics card, no display needed), timed by
      --profile: the whole frame (step and drawing) and the drawing's parts.
  bench/runner_bench.py window [NAME...] [--seconds 8] [--rounds 1] [--against EXE]
      The same in a 720x1280 window on a virtual X display (xvfb-run, one scene at a time),
      paced at 60 frames a second: the whole frame and the drawing's parts, the present
      being the wait for the fill, the copy into the window and the swap. With --against,
      runs of the other binary alternate with ours and its frame columns follow.
  bench/runner_bench.py startup [--runs 200] [--against EXE [--against-label TEXT]]
      Wall time of `onescreen --headless --frames 1` and of `onescreen --version` (the
      process's own start and exit), started again and again, alternated; the median.

--write puts the table into bench/README.md, in the command's own section.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
README = ROOT / "bench" / "README.md"
ENV = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")


def binary(args):
    if not args.no_build:
        subprocess.run(["cmake", "--preset", "release"], cwd=ROOT, check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["cmake", "--build", "--preset", "release", "-t", "onescreen",
                        f"-j{args.jobs}"], cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    exe = ROOT / "build" / "release" / "app" / "onescreen"
    if not exe.exists():
        sys.exit(f"no {exe}: build the release preset first")
    return str(exe)


# The window's virtual display: room for a 720x1280 window at its own size.
XVFB = ["xvfb-run", "-a", "-s", "-screen 0 1080x1500x24"]


def profile(exe, scene, seconds, data_dir, draw=False, window=False):
    """One run of the scene with --profile: its table as {part: (mean, p50, p99, max)}."""
    cmd = [exe, "--scene", scene, "--seconds", str(seconds), "--profile", "--data-dir",
           tempfile.mkdtemp(dir=data_dir)]
    if not window:
        cmd += ["--headless"] + (["--draw-headless"] if draw else [])
    demo = ROOT / "scenes" / "demos" / f"{scene}.txt"
    if demo.exists():
        lines = [l for l in demo.read_text().splitlines()
                 if not re.match(r"^\s*[-+.\deE]+\s+quit\s*$", l)]
        script = Path(data_dir) / "input.txt"
        script.write_text("\n".join(lines) + "\n")
        cmd += ["--input", str(script)]
    if window:
        env = {k: v for k, v in ENV.items() if k != "SDL_VIDEODRIVER"}
        # xvfb-run -a can lose a race for a display number to another one starting at the
        # same moment: the run then finds no display and is tried again.
        for _ in range(3):
            run = subprocess.run(XVFB + cmd, env=env, capture_output=True, text=True)
            if "no display to open a window on" not in run.stderr:
                break
        if run.returncode != 0:
            sys.exit(f"scene {scene} in the window failed:\n{run.stderr}")
        out = run.stdout
    else:
        out = subprocess.run(cmd, env=ENV, check=True, capture_output=True, text=True).stdout
    head = re.search(r"^profile: (\d+) frames, peak objects (\d+)$", out, re.M)
    if not head:
        sys.exit(f"scene {scene}: no profile in the output:\n{out}")
    parts = {}
    for m in re.finditer(r"^(step|physics|scripts|render|list|submit|fill|present)\s+([\d.]+)\s+"
                         r"([\d.]+)\s+([\d.]+)\s+([\d.]+)$", out, re.M):
        parts[m.group(1)] = tuple(float(m.group(i)) for i in range(2, 6))
    peak = re.search(r"^peak triangles (\d+), peak draw calls (\d+)$", out, re.M)
    if peak:
        parts["triangles"] = (int(peak.group(1)), int(peak.group(2)))
    return int(head.group(1)), int(head.group(2)), parts


def scene_runs(args, draw=False, window=False, exes=None):
    """(scene, its profiled runs, the median of a part's figure) for each scene asked for;
    with `exes`, for each of those binaries in turn, their rounds alternating."""
    exes = exes or [binary(args)]
    names = args.names or subprocess.run([exes[0], "--list-scenes"], env=ENV, check=True,
                                         capture_output=True, text=True).stdout.split()
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            runs = [[] for _ in exes]
            for _ in range(args.rounds):
                for r, exe in zip(runs, exes):
                    r.append(profile(exe, name, args.seconds, tmp, draw=draw, window=window))
            for r in runs:
                yield name, r, (lambda part, i, r=r: statistics.median(x[2][part][i] for x in r))


def scenes(args):
    rows = []
    for name, runs, med in scene_runs(args):
        row = {"scene": name, "frames": runs[0][0],
               "objects": max(r[1] for r in runs),
               "mean": med("step", 0), "p99": med("step", 2), "max": med("step", 3),
               "physics": med("physics", 2), "scripts": med("scripts", 2)}
        rows.append(row)
        print(f"{name:16} mean {row['mean']:8.1f}  p99 {row['p99']:8.1f}  max "
              f"{row['max']:9.1f} us  physics p99 {row['physics']:7.1f}  scripts p99 "
              f"{row['scripts']:7.1f}  objects {row['objects']}", flush=True)
    over = [r["scene"] for r in rows if r["p99"] > 500]
    print("over 0.5 ms at p99:", ", ".join(over) if over else "none")
    table = ["| scene | mean µs | p99 µs | max µs | physics p99 µs | scripts p99 µs | "
             "peak objects |", "|---|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        table.append(f"| {r['scene']} | {r['mean']:.1f} | {r['p99']:.1f} | {r['max']:.0f} | "
                     f"{r['physics']:.1f} | {r['scripts']:.1f} | {r['objects']} |")
    return "scenes", "\n".join(table)


def rendered(args):
    rows = []
    for name, runs, med in scene_runs(args, draw=True):
        row = {"scene": name, "mean": med("step", 0) / 1e3, "p99": med("step", 2) / 1e3,
               "first": med("step", 3) / 1e3, "list": med("list", 0) / 1e3,
               "submit": med("submit", 0) / 1e3, "fill": med("fill", 0) / 1e3,
               "triangles": max(r[2]["triangles"][0] for r in runs),
               "calls": max(r[2]["triangles"][1] for r in runs),
               "objects": max(r[1] for r in runs)}
        rows.append(row)
        print(f"{name:16} mean {row['mean']:6.2f}  p99 {row['p99']:6.2f}  max {row['first']:6.1f}"
              f" ms  list {row['list']:5.2f}  submit {row['submit']:5.2f}  fill "
              f"{row['fill']:5.2f}  triangles {row['triangles']}  calls {row['calls']}",
              flush=True)
    over = [r["scene"] for r in rows if r["p99"] > 16.7]
    print("over 16.7 ms at p99:", ", ".join(over) if over else "none")
    table = ["| scene | frame mean ms | frame p99 ms | max ms | draw list ms | submit ms | "
             "fill ms | peak triangles | draw calls |", "|---|---:|---:|---:|---:|---:|---:|---:|---:|"]
    for r in rows:
        table.append(f"| {r['scene']} | {r['mean']:.2f} | {r['p99']:.2f} | {r['first']:.1f} | "
                     f"{r['list']:.2f} | {r['submit']:.2f} | {r['fill']:.2f} | {r['triangles']} | "
                     f"{r['calls']} |")
    return "rendered", "\n".join(table)


def window(args):
    exes = [binary(args)] + ([args.against] if args.against else [])
    rows = []
    for k, (name, runs, med) in enumerate(scene_runs(args, window=True, exes=exes)):
        ours = k % len(exes) == 0
        frame = f"{med('step', 0) / 1e3:.2f} / {med('step', 2) / 1e3:.2f} / {med('step', 3) / 1e3:.1f}"
        parts = "" if not ours else (
            f"  list {med('list', 0) / 1e3:.2f}  submit {med('submit', 0) / 1e3:.2f}  present "
            f"{med('present', 0) / 1e3:.2f}")
        print(f"{name:16} {'ours' if ours else 'other'}: frame mean / p99 / max {frame} ms"
              f"{parts}  load {os.getloadavg()[0]:.1f}", flush=True)
        if not ours:
            rows[-1]["other"] = frame
            continue
        rows.append({"scene": name, "frame": frame, "p99": med("step", 2) / 1e3,
                     "list": med("list", 0) / 1e3, "submit": med("submit", 0) / 1e3,
                     "present": med("present", 0) / 1e3,
                     "triangles": max(r[2]["triangles"][0] for r in runs)})
    over = [r["scene"] for r in rows if r["p99"] > 16.7]
    print("over 16.7 ms at p99:", ", ".join(over) if over else "none")
    other = " | other: frame mean / p99 / max ms" if args.against else ""
    table = [f"| scene | frame mean / p99 / max ms | draw list ms | submit ms | present ms | "
             f"peak triangles{other} |",
             "|---|---|---:|---:|---:|---:|" + ("---|" if args.against else "")]
    for r in rows:
        table.append(f"| {r['scene']} | {r['frame']} | {r['list']:.2f} | {r['submit']:.2f} | "
                     f"{r['present']:.2f} | {r['triangles']} |" +
                     (f" {r.get('other', '')} |" if args.against else ""))
    return "window", "\n".join(table)


def startup(args):
    exe = binary(args)
    runs = [("`onescreen --headless --frames 1`", [exe, "--headless", "--frames", "1"]),
            ("`onescreen --version` (start and exit)", [exe, "--version"])]
    if args.against:
        runs.append((f"`--headless --frames 1` of {args.against_label}",
                     [args.against, "--headless", "--frames", "1"]))
    times = [[] for _ in runs]
    with tempfile.TemporaryDirectory() as tmp:
        for _ in range(args.runs):
            # Alternated, so that the machine's load falls on all alike.
            for t, (_, cmd) in zip(times, runs):
                start = time.perf_counter()
                subprocess.run(cmd + (["--data-dir", tmp] if "--frames" in cmd else []),
                               env=ENV, check=True, stdout=subprocess.DEVNULL)
                t.append((time.perf_counter() - start) * 1e3)
    q = lambda v, p: sorted(v)[min(len(v) - 1, int(p * len(v)))]
    table = ["| command | median ms | min ms | p90 ms |", "|---|---:|---:|---:|"]
    for t, (label, _) in zip(times, runs):
        print(f"{label}: median {statistics.median(t):.1f} ms, min {min(t):.1f}, p90 "
              f"{q(t, 0.9):.1f} ({args.runs} runs)")
        table.append(f"| {label} | {statistics.median(t):.1f} | {min(t):.1f} | {q(t, 0.9):.1f} |")
    return "startup", "\n".join(table)


def write(section, table):
    """Replaces the table between the section's markers in bench/README.md."""
    text = README.read_text()
    begin, end = f"<!-- {section}:begin -->", f"<!-- {section}:end -->"
    if begin not in text or end not in text:
        sys.exit(f"bench/README.md has no {begin} ... {end}")
    head, rest = text.split(begin, 1)
    README.write_text(head + begin + "\n" + table + "\n" + end + rest.split(end, 1)[1])
    print(f"written to {README.relative_to(ROOT)}")


def main():
    p = argparse.ArgumentParser(description=__doc__,
                                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--no-build", action="store_true", help="use build/release as it is")
    p.add_argument("--jobs", type=int, default=6, help="build jobs (default 6)")
    p.add_argument("--write", action="store_true", help="write the table to bench/README.md")
    sub = p.add_subparsers(dest="command", required=True)
    s = sub.add_parser("scenes")
    s.add_argument("names", nargs="*")
    s.add_argument("--seconds", type=float, default=30)
    s.add_argument("--rounds", type=int, default=5)
    s = sub.add_parser("rendered")
    s.add_argument("names", nargs="*")
    s.add_argument("--seconds", type=float, default=10)
    s.add_argument("--rounds", type=int, default=3)
    s = sub.add_parser("window")
    s.add_argument("names", nargs="*")
    s.add_argument("--seconds", type=float, default=8)
    s.add_argument("--rounds", type=int, default=1)
    s.add_argument("--against", help="another onescreen binary whose runs alternate with ours")
    s = sub.add_parser("startup")
    s.add_argument("--runs", type=int, default=200)
    s.add_argument("--against", help="another onescreen binary to time alongside")
    s.add_argument("--against-label", default="the other binary", help="its name in the table")
    args = p.parse_args()
    section, table = {"scenes": scenes, "rendered": rendered, "window": window,
                      "startup": startup}[args.command](args)
    if args.write:
        write(section, table)


if __name__ == "__main__":
    main()
