#!/usr/bin/env python3
"""Installs the module as a user does and uses it from elsewhere: a copy of the checkout, pip
inside a fresh virtual environment that sees Debian's packages, offline, and then the package
imported from a folder of its own, where no source tree can stand in for it.

    check_pip_install.py CHECKOUT WORK_DIR
"""

import os
import shutil
import subprocess
import sys
from pathlib import Path

USE = """
import sys, zephrane
assert zephrane.__file__.startswith(sys.prefix), zephrane.__file__
assert zephrane.weight("H2O") == 18.01528
assert zephrane.weight_text("(NH4)2SO4", 5) == "132.14060"
assert list(zephrane.evaluate(["NaCl", "h2o"]).columns) == [0, 1]
print("imported", zephrane.__version__, "from", zephrane.__file__)
"""


def copy_checkout(checkout, copy):
    """The checkout without git's folder and what builds put into it."""
    def ignored(folder, names):
        made = {".git", "build", "out"} if Path(folder) == checkout else set()
        return [name for name in names
                if name in made or name.endswith(".egg-info") or name == "__pycache__"]
    shutil.copytree(checkout, copy, ignore=ignored)


def main():
    checkout, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    shutil.rmtree(work, ignore_errors=True)
    copy_checkout(checkout, work / "checkout")
    (work / "elsewhere").mkdir()
    # Nothing of the build folder's package may be found instead of the installed one, nor a
    # wheel pip built from an earlier copy.
    environment = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    environment["PIP_NO_CACHE_DIR"] = "1"

    def run(*command, cwd):
        print("$", " ".join(map(str, command)), flush=True)
        subprocess.run(command, cwd=cwd, env=environment, check=True)

    venv_python = work / "venv" / "bin" / "python"
    run(sys.executable, "-m", "venv", "--system-site-packages", work / "venv", cwd=work)
    run(venv_python, "-m", "pip", "install", "--no-build-isolation", "--no-index", ".",
        cwd=work / "checkout")
    run(venv_python, "-c", USE, cwd=work / "elsewhere")


if __name__ == "__main__":
    main()
