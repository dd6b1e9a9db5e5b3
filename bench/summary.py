#!/usr/bin/env python3
"""The goals of the benchmarks next to their yardsticks, from one run's JSON results.

Usage: bench/summary.py RESULTS_DIR, holding framing.json, profile.json, coin_latency.json (Google
Benchmark's --benchmark_out), kiosk_idle.json (bench/kiosk-idle), kiosk_start.json (bench/kiosk-start)
kiosk_wine.json (bench/kiosk-on-wine) and window_tick_wine.json (the tick under Wine).
Exits 1 when a goal is missed.
"""
import json
import pathlib
import sys

results = pathlib.Path(sys.argv[1])
missed = []


def benchmarks(name):
    path = results / f"{name}.json"
    if not path.exists():
        return {}
    # A fixed iteration count shows in the name ("/iterations:1"); the goals know the benchmark by its own.
    return {b["name"].split("/iterations:")[0]: b for b in json.loads(path.read_text())["benchmarks"]}


def report(text, ok):
    print(f"{'ok    ' if ok else 'MISSED'} {text}")
    if not ok:
        missed.append(text)


framing = benchmarks("framing")
for case in ("64KiBFrames_256KiBChunks", "1MiBFrame_1ByteChunks", "10000SmallFrames_OneChunk"):
    ours, copy = framing.get(f"BM_Reassemble_{case}"), framing.get(f"BM_Memcpy_{case}")
    if ours and copy:
        ratio = copy["real_time"] / ours["real_time"]
        goal = 0.9 if case.startswith("64KiB") else None
        text = f"framing {case}: {ratio:.2f} x memcpy's speed"
        if goal is None:
            print(f"       {text}")
        else:
            report(f"{text} (goal >= {goal})", ratio >= goal)
for chunks in ("4KiBChunks", "1ByteChunks"):
    per_byte = []
    for frames in (1000, 10000, 100000):
        b = framing.get(f"BM_Reassemble_100ByteFrames_{chunks}/{frames}")
        if b:
            per_byte.append((frames, 1e9 / b["bytes_per_second"]))
    if len(per_byte) > 1:
        growth = per_byte[-1][1] / per_byte[0][1]
        text = ", ".join(f"{f}: {ns:.3f}" for f, ns in per_byte)
        report(f"framing 100-byte frames in {chunks}, ns per byte by frame count ({text}): "
               f"{growth:.2f} x from fewest to most (goal: linear, <= 1.5)", growth <= 1.5)

profile = benchmarks("profile")
for case in ("Default", "Large"):
    b = profile.get(f"BM_ReadOverParse_{case}")
    if b:
        text = f"profile {case.lower()} document: reading takes {b['read_over_parse']:.2f} x pugixml's parse alone"
        if case == "Default":
            report(f"{text} (goal <= {b['goal_at_most']:.1f})", b["read_over_parse"] <= b["goal_at_most"])
        else:
            print(f"       {text}")

for name, b in benchmarks("coin_latency").items():
    if "worst_over_poll_ms" in b:
        report(f"coin latency at a {b['poll_ms']:.0f} ms poll: the slowest coin {b['worst_over_poll_ms']:.1f} ms "
               f"over the interval (goal <= {b['goal_over_poll_ms']:.0f})",
               b["worst_over_poll_ms"] <= b["goal_over_poll_ms"])

keyboard = benchmarks("keyboard_hook")
hook, call = keyboard.get("BM_KeyEvent_DecisionAndDispatch"), keyboard.get("BM_KeyEvent_PlainCall")
if hook and call:
    print(f"       keyboard hook: {hook['real_time']:.1f} ns a key event (decision and dispatch to two listeners), "
          f"a plain call {call['real_time']:.1f} ns")


def window_tick(name, what):
    """The tick's CPU time in ms, or None after reporting why the run shows nothing."""
    tick = benchmarks(name).get("BM_WindowManagerTick_50Windows")
    if not tick:
        return None
    if tick.get("error_occurred"):
        report(f"{what}: not measured ({tick.get('error_message', 'the run failed')})", False)
        return None
    if tick.get("windows") != 50:
        report(f"{what}: the manager saw {tick.get('windows', 0):.0f} of the 50 windows", False)
        return None
    return tick["cpu_time"] if tick.get("time_unit") == "ms" else tick["cpu_time"] / 1e6


cpu_ms = window_tick("window_tick", "window manager tick with 50 windows")
if cpu_ms is not None:
    report(f"window manager tick with 50 windows: {cpu_ms:.2f} ms CPU (goal <= 0.2)", cpu_ms <= 0.2)

cpu_ms = window_tick("window_tick_wine", "window manager tick with 50 windows on Windows, under Wine")
if cpu_ms is not None:
    print(f"       window manager tick with 50 windows on Windows, under Wine: {cpu_ms:.2f} ms CPU "
          "(each window's owner, visibility and caption is a call into Wine's server)")

look = benchmarks("spool_watch").get("BM_SpoolWatchLook_50Jobs")
if look and "cpu_ms_per_look" in look:
    report(f"print control's watch with {look['jobs']:.0f} jobs queued: {look['cpu_ms_per_look']:.2f} ms CPU a look, "
           f"once a second (goal <= {look['goal_cpu_ms']:.0f})", look["cpu_ms_per_look"] <= look["goal_cpu_ms"])

idle_path = results / "kiosk_idle.json"
if idle_path.exists():
    idle = json.loads(idle_path.read_text())
    report(f"kiosk idle on its logon screen, print control on: {idle['wakeups_per_s']:.2f} wake-ups a second (goal <= 5)",
           idle["wakeups_per_s"] <= 5)
    report(f"kiosk idle on its logon screen: CPU {idle['cpu_percent']:.3f} % (goal <= 0.1)", idle["cpu_percent"] <= 0.1)
    if "rss_mb" in idle:
        report(f"kiosk idle on its logon screen: {idle['rss_mb']:.1f} MB resident, PSS {idle['pss_mb']:.1f} MB "
               f"(goal: resident <= 40)", idle["rss_mb"] <= 40)

start_path = results / "kiosk_start.json"
if start_path.exists():
    start = json.loads(start_path.read_text())
    own = start["first_paint_ms"] - start["yardstick_ms"]
    report(f"kiosk start to its logon screen's first paint: {start['first_paint_ms']} ms, a minimal Qt window "
           f"{start['yardstick_ms']} ms, the kiosk's own share {own} ms (goal <= 100)", own <= 100)

wine_path = results / "kiosk_wine.json"
if wine_path.exists():
    wine = json.loads(wine_path.read_text())
    linux_start = json.loads(start_path.read_text())["first_paint_ms"] if start_path.exists() else None
    linux_idle = json.loads(idle_path.read_text()) if idle_path.exists() else None
    beside = f" (the Linux kiosk {linux_start} ms)" if linux_start is not None else ""
    print(f"       Quaylo.exe under Wine: start to its logon screen's first paint {wine['first_paint_ms']} ms{beside}")
    beside = (f" (the Linux kiosk {linux_idle['wakeups_per_s']:.2f} and {linux_idle['cpu_percent']:.3f} %)"
              if linux_idle else "")
    print(f"       Quaylo.exe under Wine, idle on its logon screen: {wine['wakeups_per_s']:.2f} wake-ups a second, "
          f"CPU {wine['cpu_percent']:.3f} % and Wine's server {wine['wineserver_cpu_percent']:.3f} %{beside}; "
          "each call into Wine's server is a wake-up here, a system call on Windows")

sys.exit(1 if missed else 0)
