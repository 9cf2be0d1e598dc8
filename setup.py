"""Builds the compiled part of the Python module zephrane for pip (pyproject.toml has the rest).

The module is a CMake target of this project, configured for it alone: the same sources, the
same floating-point settings (the weights are bit-identical to the other programs') and the
same generated tables as every other build. Needs CMake, Ninja, a C++20 compiler, the Python
headers and pybind11; downloads nothing.
"""

import re
import shutil
import subprocess
import sys
from pathlib import Path

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

SOURCE = Path(__file__).resolve().parent


def project_version():
    """The version of the project, which CMakeLists.txt holds for every program."""
    text = (SOURCE / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Zephrane\s+VERSION\s+([0-9.]+)", text).group(1)


class BuildWithCMake(build_ext):
    """Builds the extension zephrane._zephrane as the CMake target zephrane_python."""

    def build_extension(self, ext):
        build_dir = Path(self.build_temp).resolve() / "cmake"
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build_dir), "-G", "Ninja",
                        "-DCMAKE_BUILD_TYPE=Release", "-DZEPHRANE_PYTHON_MODULE_ONLY=ON",
                        f"-DPython_EXECUTABLE={sys.executable}"], check=True)
        subprocess.run(["cmake", "--build", str(build_dir), "--target", "zephrane_python"],
                       check=True)
        module_name = Path(self.get_ext_filename(ext.name)).name
        destination = Path(self.get_ext_fullpath(ext.name))
        destination.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(build_dir / "python" / "zephrane" / module_name, destination)


setup(version=project_version(),
      ext_modules=[Extension("zephrane._zephrane", sources=[])],
      cmdclass={"build_ext": BuildWithCMake})
