"""What the module's tests share: the golden file and zephrane-cli, which CTest names in the
environment (python/tests/CMakeLists.txt)."""

import os
import subprocess
from pathlib import Path

import pytest


def environment_path(name):
    value = os.environ.get(name)
    if not value:
        pytest.skip(f"{name} is not set: run the tests through CTest")
    return Path(value)


class Golden:
    """The golden file: its lines (the formulas as zephrane-cli reads them from a file), the
    formulas themselves, as bytes (a line's CR before the LF is no part of it), and for each the
    text of --raw, --decimals 2 and --decimals 5, "?" for an error, and apart from those the
    text of --mass monoisotopic --raw."""

    def __init__(self):
        self.lines = environment_path("ZEPHRANE_GOLDEN_FORMULAS").read_bytes().split(b"\n")[:-1]
        self.formulas = [line[:-1] if line.endswith(b"\r") else line for line in self.lines]
        rows = environment_path("ZEPHRANE_GOLDEN").read_text(encoding="ascii").splitlines()[1:]
        columns = [row.split("\t")[1:] for row in rows]
        self.outputs = [row[:3] for row in columns]
        self.monoisotopic = [row[3] for row in columns]
        assert len(self.formulas) == len(self.outputs) > 3000


@pytest.fixture(scope="session")
def golden():
    return Golden()


@pytest.fixture(scope="session")
def run_cli():
    """zephrane-cli's standard output, one line per input line, for `lines` on standard input."""
    cli = environment_path("ZEPHRANE_CLI")

    def run(lines, *options):
        completed = subprocess.run([str(cli), *options], input=b"".join(l + b"\n" for l in lines),
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   env=dict(os.environ, LC_ALL="C"), check=False)
        assert completed.returncode in (0, 1)
        return completed.stdout.decode("utf-8", "surrogateescape").split("\n")[:-1]

    return run
