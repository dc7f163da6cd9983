#!/usr/bin/env python3
"""P6: whole serial reading runs at the reader's own pace. tarvel-run reads 200 sheets of a
100-field layout (one mark per field) from tarvel-reader-sim at 38400 baud, with a feed of
360 ms per sheet and a USB serial adapter's 16 ms packets, with the settings file's
default wait count. Each row is set against the limit the link itself allows: the feed
of every sheet, the wire time of every byte both ways (10 bits a byte) and one adapter
packet period for each exchange; the ratio of the two is the figure (goal: 0.9 or more).

    bench/serial_pace.py [--bin DIR] [--sheets N]   runs the rows and prints them

bench/run calls rows() for its table.
"""
import argparse
import re
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

BAUD = 38400
FEED_MS = 360
PACKET_MS = 16
SHEETS = 200
LINES = 50  # timing lines per face; two five-answer fields on each line
BARCODE = "X12345678"

# The exchanges that get an answer, by their command bytes before CR.
ANSWERED = ("<CAN>", "?", "<ENQ>T", "<DLE>R*", "/<DLE>R*", "<DLE>ED001", "<DC3>BA05")


def answer(sheet, line, field):
    """The marked column (0-4) of a field on a timing line of a sheet."""
    return (sheet * 7 + line * 3 + field * 2) % 5


def layout(double_sided):
    """100 fields: two per timing line on one face, or one per line on each face."""
    rows = [f"{LINES}=48=3===="]
    n = 0
    for line in range(1, LINES + 1):
        for field in range(2):
            n += 1
            back = double_sided and field == 1
            first = 1 if double_sided else 1 + 5 * field
            rows.append(f"{'/' if back else ''}{line:02d}={line:02d}={first:02d}={first + 4:02d}=0=Y=ABCDE=X2=S{n}=")
    return "\r\n".join(rows) + "\r\n"


def deck(double_sided, barcode):
    out = []
    for s in range(1, SHEETS + 1):
        front, back = [], []
        for line in range(1, LINES + 1):
            row = ["."] * 10
            row[answer(s, line, 0)] = "F"
            if double_sided:
                back.append("." * answer(s, line, 1) + "F")
            else:
                row[5 + answer(s, line, 1)] = "F"
            front.append("".join(row))
        text = "sheet\n" + (f"barcode {BARCODE}\n" if barcode else "") + "front\n" + "\n".join(front) + "\n"
        if back:
            text += "back\n" + "\n".join(back) + "\n"
        out.append(text)
    return "".join(out)


def settings(speed19200=False, duplex=False, barcode=False, sr410=False):
    lines = ["0", "1" if speed19200 else "0", "0", "1" if duplex else "0", "1" if duplex else "0", "dat", "00",
             "0", "", "0", "1000", "1" if barcode else "0", "0", "", "0", "0", "0", "0", "1" if sr410 else "0"]
    return "\r\n".join(lines) + "\r\n"


def log_commands(log):
    """The commands in the simulator's byte log, each as its list of byte tokens (CR
    included)."""
    return [re.findall(r"<[A-Z]+>|<x[0-9A-F]{2}>|.", line) for line in log.split("\n") if line]


def link_limit_seconds(log, duplex, double_sided, barcode, sr410):
    """The least time the link needs for the run the log shows."""
    byte_s = 10 / BAUD
    status = 2 if duplex else 1
    front = LINES * 5 if sr410 else (50 if double_sided else 100) * 4
    back = 50 * 4 if double_sided else 0
    replies = {"<CAN>": 1, "?": status, "<ENQ>T": 3, "<DLE>R*": front, "/<DLE>R*": back, "<DLE>ED001": front,
               "<DC3>BA05": len(BARCODE) + 1}
    total = 0.0
    for tokens in log_commands(log):
        total += len(tokens) * byte_s
        text = "".join(tokens[:-1])
        for cmd in ANSWERED:
            if text == cmd or (cmd == "<DLE>ED001" and text.startswith(cmd)):
                total += replies[cmd] * byte_s + PACKET_MS / 1000
                if cmd == "?":
                    total += FEED_MS / 1000
                break
    return total


ROWS = [
    # name, settings, duplex machine, double-sided layout, barcode, SR-410
    ("single-sided", dict(), False, False, False, False),
    ("double-sided", dict(duplex=True), True, True, False, False),
    ("with barcode", dict(barcode=True), False, False, True, False),
    ("SR-410", dict(sr410=True), False, False, False, True),
    ('"19200" option', dict(speed19200=True), False, False, False, False),
]


def run_row(bindir, work, row):
    name, opts, duplex, double_sided, barcode, sr410 = row
    folder = work / re.sub(r"\W", "", name)
    program = folder / "program"
    program.mkdir(parents=True)
    (program / "P6.fmt").write_bytes(layout(double_sided).encode())
    (program / "sekonic.ini").write_bytes(settings(**opts).encode())
    (folder / "deck.txt").write_text(deck(double_sided, barcode))
    (folder / "answers.txt").write_text("n\n")
    sim_args = [str(bindir / "tarvel-reader-sim"), "--deck", str(folder / "deck.txt"), "--link",
                str(program / "COM1"), "--log", str(folder / "sim.log"), "--baud", str(BAUD), "--feed-ms",
                str(FEED_MS), "--packet-ms", str(PACKET_MS)] + (["--duplex"] if duplex else [])
    sim = subprocess.Popen(sim_args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        for _ in range(500):
            if (program / "COM1").is_symlink():
                break
            time.sleep(0.01)
        start = time.monotonic()
        r = subprocess.run([str(bindir / "tarvel-run"), "--folder", "program", "--layout", "P6", "--data", "EXAM",
                            "--answers", "answers.txt"], cwd=folder, capture_output=True, text=True,
                           stdin=subprocess.DEVNULL, timeout=SHEETS * 10)
        took = time.monotonic() - start
    finally:
        sim.send_signal(signal.SIGTERM)
        sim.wait()
    want = f"sheets={SHEETS} records={SHEETS} errors=0"
    if r.returncode != 0 or r.stdout.strip() != want:
        raise RuntimeError(f"P6 {name}: status {r.returncode}, {r.stdout.strip()!r}, {r.stderr[-300:]}")
    limit = link_limit_seconds((folder / "sim.log").read_text(errors="replace"), duplex, double_sided, barcode,
                               sr410)
    return name, SHEETS * 3600 / took, SHEETS * 3600 / limit


def rows(bindir, sheets=SHEETS):
    """(name, achieved sheets/hour, link limit sheets/hour) per row. The rows run side by
    side: each spends its time waiting for the simulated reader, not on a processor."""
    global SHEETS
    SHEETS = sheets
    with tempfile.TemporaryDirectory(prefix="tarvel-p6-") as work:
        with ThreadPoolExecutor(len(ROWS)) as pool:
            return list(pool.map(lambda row: run_row(Path(bindir).resolve(), Path(work), row), ROWS))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--bin", type=Path, default=Path(__file__).resolve().parent.parent / "build" / "bench" / "bin")
    ap.add_argument("--sheets", type=int, default=SHEETS)
    args = ap.parse_args()
    for name, achieved, limit in rows(args.bin, args.sheets):
        print(f"P6 serial run, {name}: {achieved:,.0f} sheets/h, link limit {limit:,.0f} sheets/h, "
              f"ratio {achieved / limit:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
