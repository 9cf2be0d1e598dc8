#!/usr/bin/env python3
"""The Python module's speed on zephrane-cli's benchmark corpus, against zephrane-cli itself and
against python3-periodictable.

    python bench/python_throughput.py [--build build/release] [--rounds 7] [--lines 1000000]
                                      [--periodictable-lines 5000] [--scalar-lines 200000]

Run it with a Python that imports the module as users install it (a release build, as pip
makes it): README.md, "Python", has the commands. The corpus is tools/cli-throughput's: 1,000,000
lines going round 20,000 distinct generated formulas, written by BUILD's bench/corpus_lines.

Each round, in one process and in the opposite order every other round, times:

  zephrane-cli --jobs 1       BUILD's zephrane-cli on the corpus from a file, output to
                              /dev/null, as tools/cli-throughput times its plain mode
  weights(U array)            zephrane.weights() on the corpus as a numpy array of dtype U
  weights(object array)       ... as an object array of str, as a pandas column holds it
  weights(list)               ... as a list of str
  weights(..., 2 threads)     two threads each weighing half of the U or object array at once
  sha256, 1 and 2 threads     hashlib.sha256 (which releases the GIL too) over 64 MiB, in one
                              thread and in two halves at once: what two threads of any work
                              get from the machine at the moment, to read the module's beside
  weight() per formula        a Python loop calling zephrane.weight() on --scalar-lines lines,
                              and the same loop calling len(): the call's own overhead
  periodictable               periodictable.formula(f).mass on --periodictable-lines lines

and prints the median lines per second of each, and the ratios asked of the module: each
weights() against zephrane-cli, two threads against one, the U array against periodictable.
A ratio is the median (and range) of the ratios within each round, which the machine's speed
drifting over the minutes of a run affects least. Before the rounds the module's weights are
checked against zephrane-cli --raw, bit for bit.

Two threads are also given the processor time they took against one thread's: 1 when they
split the work without doing more of it, whatever cores the machine gives them.
"""

import argparse
import gc
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

import numpy
import periodictable

import zephrane

ROOT = Path(__file__).resolve().parent.parent
DISTINCT_FORMULAS = 20_000
# The C locale: the decimal symbol does not depend on the machine.
ENVIRONMENT = dict(os.environ, LC_ALL="C")


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=Path, default=ROOT / "build" / "release",
                        help="the build with zephrane-cli and bench/corpus_lines")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--periodictable-lines", type=int, default=5_000)
    parser.add_argument("--scalar-lines", type=int, default=200_000)
    return parser.parse_args()


def seconds(action):
    """The wall-clock time of `action` and the processor time of this process's threads."""
    gc.collect()
    start, processor = time.perf_counter(), time.process_time()
    action()
    return time.perf_counter() - start, time.process_time() - processor


def in_two_threads(call, batch):
    """`call` on each half of `batch`, in two threads started together."""
    half = len(batch) // 2
    threads = [threading.Thread(target=call, args=(part,)) for part in (batch[:half], batch[half:])]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()


def sha256(data):
    hashlib.sha256(data).digest()


def periodictable_mass(formula):
    try:
        return periodictable.formula(formula).mass
    except Exception:  # it reads some formulas otherwise, or not at all; its time counts
        return None


def check_weights(cli, corpus_file, formulas):
    """The module's weights must be zephrane-cli's --raw, bit for bit."""
    completed = subprocess.run([str(cli), "--raw"], stdin=open(corpus_file, "rb"),
                               capture_output=True, env=ENVIRONMENT, check=True)
    expected = numpy.array([float(text) for text in completed.stdout.split()])
    actual = zephrane.weights(numpy.array(formulas))
    if actual.tobytes() != expected.tobytes():
        sys.exit("python_throughput: the module's weights differ from zephrane-cli --raw")


def measures(cli, corpus_file, formulas, arguments):
    """name -> (lines, action): what each round times."""
    as_u = numpy.array(formulas)
    as_objects = numpy.array(formulas, dtype=object)
    scalar = formulas[:arguments.scalar_lines]
    sample = formulas[:arguments.periodictable_lines]
    weight = zephrane.weight

    def run_cli():
        with open(corpus_file, "rb") as corpus:
            subprocess.run([str(cli), "--jobs", "1"], stdin=corpus, stdout=subprocess.DEVNULL,
                           env=ENVIRONMENT, check=True)

    def call_weight():
        for formula in scalar:
            weight(formula)

    def call_len():
        for formula in scalar:
            len(formula)

    def run_periodictable():
        for formula in sample:
            periodictable_mass(formula)

    hashed = memoryview(bytes(64 << 20))

    return {
        "zephrane-cli --jobs 1": (len(formulas), run_cli),
        "weights(U array)": (len(formulas), lambda: zephrane.weights(as_u)),
        "weights(object array)": (len(formulas), lambda: zephrane.weights(as_objects)),
        "weights(list)": (len(formulas), lambda: zephrane.weights(formulas)),
        "weights(U array), 2 threads": (len(formulas),
                                        lambda: in_two_threads(zephrane.weights, as_u)),
        "weights(object array), 2 threads": (
            len(formulas), lambda: in_two_threads(zephrane.weights, as_objects)),
        "sha256, 1 thread": (len(formulas), lambda: sha256(hashed)),
        "sha256, 2 threads": (len(formulas), lambda: in_two_threads(sha256, hashed)),
        "weight() per formula": (len(scalar), call_weight),
        "len() per formula": (len(scalar), call_len),
        "periodictable": (len(sample), run_periodictable),
    }


def ratio_text(ratios):
    return (f"{statistics.median(ratios):.2f} ({min(ratios):.2f} to {max(ratios):.2f})")


def report(times, lines):
    rate = {name: [lines[name] / wall for wall, _ in runs] for name, runs in times.items()}
    processor = {name: [seconds for _, seconds in runs] for name, runs in times.items()}
    median = {name: statistics.median(rates) for name, rates in rate.items()}

    def ratios(numerator, denominator):
        return [a / b for a, b in zip(rate[numerator], rate[denominator])]

    print("| measure | lines/s (median) | ratio (median, range of the rounds) |")
    print("|---|---|---|")
    print(f"| zephrane-cli --jobs 1 | {median['zephrane-cli --jobs 1'] / 1e6:.2f} M | |")
    for kind in ("U array", "object array", "list"):
        name = f"weights({kind})"
        print(f"| {name} | {median[name] / 1e6:.2f} M | "
              f"{ratio_text(ratios(name, 'zephrane-cli --jobs 1'))} x zephrane-cli |")
    for kind in ("U array", "object array"):
        name = f"weights({kind}), 2 threads"
        more_work = [two / one for two, one in zip(processor[name], processor[f"weights({kind})"])]
        print(f"| {name} | {median[name] / 1e6:.2f} M | "
              f"{ratio_text(ratios(name, f'weights({kind})'))} x one thread, processor time "
              f"{ratio_text(more_work)} x one thread's |")
    print(f"| sha256, 2 threads | | {ratio_text(ratios('sha256, 2 threads', 'sha256, 1 thread'))}"
          " x one thread: what the machine gives two threads now |")
    call = [1e9 / r for r in rate["weight() per formula"]]
    loop = [1e9 / r for r in rate["len() per formula"]]
    print(f"| weight() per formula | {median['weight() per formula'] / 1e6:.2f} M "
          f"({statistics.median(call):.0f} ns a call) | the same loop calling len(): "
          f"{statistics.median(loop):.0f} ns, "
          f"{ratio_text([l / c for l, c in zip(loop, call)])} of it |")
    print(f"| periodictable formula(f).mass | {median['periodictable'] / 1e3:.2f} k | "
          f"weights(U array) {ratio_text(ratios('weights(U array)', 'periodictable'))} x it |")


def main():
    arguments = parse_arguments()
    cli = arguments.build / "cli" / "zephrane-cli"
    corpus_lines = arguments.build / "bench" / "corpus_lines"
    for program in (cli, corpus_lines):
        if not program.exists():
            sys.exit(f"python_throughput: {program} is missing: build {arguments.build} first")
    # Two threads get two cores only on a machine that has them to spare: a figure to read
    # beside the ratios.
    load_before = os.getloadavg()[0]
    with tempfile.TemporaryDirectory() as scratch:
        corpus_file = Path(scratch) / "corpus.txt"
        with open(corpus_file, "wb") as corpus:
            subprocess.run([str(corpus_lines), str(DISTINCT_FORMULAS), str(arguments.lines)],
                           stdout=corpus, check=True)
        formulas = corpus_file.read_text(encoding="ascii").splitlines()
        check_weights(cli, corpus_file, formulas)
        unread = sum(periodictable_mass(f) is None for f in formulas[:arguments.periodictable_lines])
        timed = measures(cli, corpus_file, formulas, arguments)
        times = {name: [] for name in timed}
        for round_number in range(arguments.rounds):
            order = list(timed) if round_number % 2 == 0 else list(reversed(timed))
            for name in order:
                times[name].append(seconds(timed[name][1]))
            print(f"round {round_number + 1} of {arguments.rounds}", file=sys.stderr)
    print(f"{arguments.lines:,} lines of {DISTINCT_FORMULAS:,} distinct formulas, "
          f"{arguments.rounds} rounds; zephrane {zephrane.__version__} from {zephrane.__file__}; "
          f"periodictable {periodictable.__version__} could not read {unread} of its "
          f"{arguments.periodictable_lines:,} lines; load average {load_before:.1f} before, "
          f"{os.getloadavg()[0]:.1f} after")
    report(times, {name: lines for name, (lines, _) in timed.items()})


if __name__ == "__main__":
    main()
