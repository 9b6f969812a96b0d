"""Every example runs on a tiny size, with its optional peers (PyWavelets,
SciPy, matplotlib) as installed and with all of them hidden."""
import importlib.util
import subprocess
import sys
from pathlib import Path

import pytest

EXAMPLES = Path(__file__).resolve().parents[2] / "examples"
OPTIONAL = ["pywt", "scipy", "matplotlib"]

# Runs a script with the optional modules made unimportable.
WITHOUT_OPTIONAL = """
import runpy, sys
for name in {names!r}:
    sys.modules[name] = None
sys.argv = sys.argv[1:]
runpy.run_path(sys.argv[0], run_name="__main__")
"""


def run(script, args, cwd, hide_optional):
    command = [sys.executable]
    if hide_optional:
        command += ["-c", WITHOUT_OPTIONAL.format(names=OPTIONAL)]
    command += [str(EXAMPLES / script), *args]
    proc = subprocess.run(command, capture_output=True, text=True, timeout=300, cwd=cwd)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    return proc.stdout


def installed(name):
    return importlib.util.find_spec(name) is not None


@pytest.mark.parametrize("hide_optional", [False, True], ids=["installed", "hidden"])
def test_quickstart(tmp_path, hide_optional):
    out = run("quickstart.py", ["--size", "16"], tmp_path, hide_optional)
    for family in ("lwt", "dwt", "dwt_per"):
        line = next(l for l in out.splitlines() if l.startswith(family + " "))
        error, forward_gap, inverse_gap = (float(v) for v in line.split()[-3:])
        assert error < 1e-12 and forward_gap < 1e-12 and inverse_gap < 1e-12, line


@pytest.mark.parametrize("hide_optional", [False, True], ids=["installed", "hidden"])
def test_subbands(tmp_path, hide_optional):
    out = run("subbands.py", ["--size", "256"], tmp_path, hide_optional)
    assert "level 2 detail dd" in out
    for family in ("dwt", "dwt_per", "lwt"):
        assert any(l.split()[:1] == [family] for l in out.splitlines()), out


@pytest.mark.parametrize("transform", ["dwt_per", "dwt"])
@pytest.mark.parametrize("hide_optional", [False, True], ids=["installed", "hidden"])
def test_denoise(tmp_path, transform, hide_optional):
    png = tmp_path / "out.png"
    out = run("denoise.py", ["--size", "32", "--iterations", "3", "--transform", transform,
                             "--png", str(png)], tmp_path, hide_optional)
    rows = [l.split() for l in out.splitlines() if l.split()[:1] in (["1"], ["2"], ["3"])]
    assert len(rows) == 3
    with_peer = transform == "dwt_per" and installed("pywt") and not hide_optional
    assert all(len(r) == (5 if with_peer else 3) for r in rows), out
    if with_peer:
        # The same problem in another coefficient order: the same iterates.
        for r in rows:
            assert abs(float(r[1]) - float(r[3])) < 1e-6
    assert ("by svds" in out) == (installed("scipy") and not hide_optional)
    assert png.exists() == (installed("matplotlib") and not hide_optional)
