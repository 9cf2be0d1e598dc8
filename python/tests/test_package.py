"""The package as a user meets it: its version, the examples of its documentation, and type
stubs that name what the compiled module holds."""

import ast
import doctest
import os
from pathlib import Path

import numpy
import pytest

import zephrane
from zephrane import _zephrane


def test_version_is_the_projects():
    version = os.environ.get("ZEPHRANE_VERSION")
    if not version:
        pytest.skip("ZEPHRANE_VERSION is not set: run the tests through CTest")
    assert zephrane.__version__ == version


@pytest.mark.parametrize("module", [zephrane, _zephrane])
def test_the_documentations_examples_run_as_shown(module):
    failures, tried = doctest.testmod(module, extraglobs={"zephrane": zephrane, "numpy": numpy},
                                      optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    assert tried > 0 and failures == 0


def test_every_public_name_has_its_documentation():
    for name in zephrane.__all__:
        value = getattr(zephrane, name)
        if callable(value):
            assert value.__doc__ and value.__doc__.strip(), name


def test_the_stubs_name_what_the_compiled_module_holds():
    stubs = ast.parse(Path(_zephrane.__file__).with_name("_zephrane.pyi").read_text())
    stubbed = {node.name for node in stubs.body if isinstance(node, ast.FunctionDef)}
    stubbed |= {node.target.id for node in stubs.body if isinstance(node, ast.AnnAssign)}
    held = {name for name in vars(_zephrane) if not name.startswith("_")} | {"__version__"}
    assert stubbed == held
