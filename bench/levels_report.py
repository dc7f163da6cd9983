#!/usr/bin/env python3
"""P8: the levels report of a long capture. Writes captures of 1,000 and 100,000 USB
sheets read with a 100-field layout (a hundred questions of five choices, marks and
light smudges around the threshold), runs `tarvel-run --levels` on each (the what-if
included) and gives the time of the long one and the peak memory of both: the report
streams the capture, so its memory must not grow with the batch.

    bench/levels_report.py [BIN-DIR]     (default: build/bench/bin)
"""
import os
import random
import struct
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

FIELDS = 100
LINES = 50
THRESHOLD = 8
DISTINCT = 97  # distinct sheets, repeated through the capture


def layout():
    # Two questions per timing line: columns 1-5 and 7-11.
    rows = [f"{LINES:02d}=48={THRESHOLD}==*=="]
    for q in range(FIELDS):
        line = 1 + q // 2
        first = 1 if q % 2 == 0 else 7
        rows.append(f"{line:02d}={line:02d}={first:02d}={first + 4:02d}=0=Y=ABCDE=X=S{q + 1}==")
    return "\r\n".join(rows) + "\r\n"


def settings():
    lines = ["2", "0", "0", "0", "0", "dat", "00", "0", "", "0", "1000", "0", "0", "", "0", "0", "0", "0", "0",
             "02", "0", "1", "28", "0", "", "1", "0", "0", "0", "", "0", "BENCH"]
    return "\r\n".join(lines) + "\r\n"


def record(kind, raw):
    body = zlib.compress(raw, 1)
    header = struct.pack("<IIc", len(body), len(raw), kind)
    return header + struct.pack("<I", zlib.crc32(header + body)) + body


def text(b):
    return struct.pack("<I", len(b)) + b


def head():
    raw = bytes([1]) + struct.pack("<i", 2) + bytes([0]) + text(b"SIMULATOR") + struct.pack("<i", 0)
    raw += bytes([0]) + struct.pack("<ii", LINES, 0) + struct.pack("<I", 0)
    return record(b"H", raw)


def sheet(rng):
    marks = bytearray(LINES * 48)
    for q in range(FIELDS):
        line = q // 2
        first = 0 if q % 2 == 0 else 6
        for c in range(5):
            marks[line * 48 + first + c] = rng.choice((0, 0, 0, 1, 2))
        marks[line * 48 + first + rng.randrange(5)] = rng.randrange(10, 16)
        if rng.random() < 0.05:  # a smudge or an erasure near the threshold
            marks[line * 48 + first + rng.randrange(5)] = rng.randrange(THRESHOLD - 2, THRESHOLD + 3)
    face = struct.pack("<iiii", 0, LINES, LINES, 0) + text(bytes(marks))
    raw = struct.pack("<i", 0) + struct.pack("<I", 1) + face + struct.pack("<I", 0) + struct.pack("<I", 0)
    return record(b"S", raw)


def write_capture(path, sheets):
    rng = random.Random(8)
    pool = [sheet(rng) for _ in range(DISTINCT)]
    with open(path, "wb") as f:
        f.write(b"TARVEL-CAPTURE 1\n" + head())
        for n in range(sheets):
            f.write(pool[n % DISTINCT])


def report(bin_dir, work, sheets):
    """(seconds, peak memory in KB) of tarvel-run --levels on a capture of `sheets` sheets."""
    folder = work / "program"
    folder.mkdir(exist_ok=True)
    (folder / "BENCH.fmt").write_text(layout())
    (folder / "sekonic.ini").write_text(settings())
    capture = work / f"B{sheets}.dat.cap"
    write_capture(capture, sheets)
    with open(work / "out.txt", "wb") as out, open(work / "err.txt", "wb") as err:
        start = time.monotonic()
        child = subprocess.Popen([str(bin_dir / "tarvel-run"), "--levels", str(capture), "--folder", str(folder),
                                  "--html", str(work / f"B{sheets}.html")], stdout=out, stderr=err,
                                 stdin=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        took = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"tarvel-run --levels on {sheets} sheets: status {status}: "
                           f"{(work / 'err.txt').read_text()[-300:]}")
    shown = (work / "out.txt").read_text()
    if f"Kayıttaki kağıt: {sheets}," not in shown:
        raise RuntimeError(f"tarvel-run --levels on {sheets} sheets: unexpected report {shown[:300]!r}")
    capture.unlink()
    return took, usage.ru_maxrss


def rows(bin_dir):
    """[(figure, seconds or KB)] for bench/run."""
    with tempfile.TemporaryDirectory(prefix="tarvel-levels-") as work:
        small_s, small_kb = report(bin_dir, Path(work), 1000)
        large_s, large_kb = report(bin_dir, Path(work), 100000)
    return small_s, small_kb, large_s, large_kb


if __name__ == "__main__":
    bin_dir = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "build/bench/bin"
    s_s, s_kb, l_s, l_kb = rows(bin_dir)
    print(f"1,000 sheets: {s_s:.2f} s, {s_kb / 1024:.1f} MB; 100,000 sheets: {l_s:.2f} s, {l_kb / 1024:.1f} MB")
