"""Every example runs on a tiny size, with its optional peers (PyWavelets,
SciPy, matplotlib) as installed and with all of them hidden, and on the
smallest sizes it accepts; it rejects the others with its usage and a line
that says why."""
import importlib.util
import re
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


def run(script, args, cwd, hide_optional=False, returncode=0):
    command = [sys.executable]
    if hide_optional:
        command += ["-c", WITHOUT_OPTIONAL.format(names=OPTIONAL)]
    command += [str(EXAMPLES / script), *args]
    proc = subprocess.run(command, capture_output=True, text=True, timeout=300, cwd=cwd)
    assert proc.returncode == returncode, proc.stdout + proc.stderr
    return proc.stdout if returncode == 0 else proc.stderr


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
    through = re.search(r"FISTA through the LinearOperator: .* (\S+)$", out, re.M)
    assert (through is not None) == (installed("scipy") and not hide_optional)
    if through:
        assert float(through[1]) < 1e-12
    assert png.exists() == (installed("matplotlib") and not hide_optional)


# The smallest sizes: one column, a signal with no level, an odd image
# (whose blocks PyWavelets' periodization pads), a single pixel.
SMALL = [
    ("quickstart.py", "--size 2", "round trip"),
    ("subbands.py", "--size 1", "no level fits in 1 samples"),
    ("subbands.py", "--size 13", "no level fits in 13 samples"),
    ("denoise.py", "--size 15 --iterations 2", "no comparison"),
    ("denoise.py", "--size 1 --iterations 2 --transform dwt", "time per iteration"),
]


@pytest.mark.parametrize("script, args, says", SMALL)
def test_smallest_sizes(tmp_path, script, args, says):
    assert says in run(script, args.split(), tmp_path)


REJECTED = [
    ("quickstart.py", "--size 1"), ("quickstart.py", "--size 0"), ("subbands.py", "--size 0"),
    ("denoise.py", "--size 0"), ("denoise.py", "--iterations 0"),
]


@pytest.mark.parametrize("script, args", REJECTED)
def test_unusable_sizes_are_rejected_with_usage_and_reason(tmp_path, script, args):
    err = run(script, args.split(), tmp_path, returncode=2)
    lines = err.strip().splitlines()
    usage, reason = lines[0], lines[-1]
    assert "Traceback" not in err
    option = args.split()[0]
    assert usage.startswith(f"usage: {script} "), err
    assert reason.startswith(f"{script}: error: {option} must be at least"), err


@pytest.mark.parametrize("script", ["quickstart.py", "subbands.py", "denoise.py"])
def test_help_gives_every_option_a_text_and_its_default(tmp_path, script):
    text = " ".join(run(script, ["--help"], tmp_path).split())
    usage, options = text.split(" options: ")
    # "--size SIZE rows of the test array (default: 256)", one after another
    helps = dict(re.findall(r"(--[a-z]+) \S+ (.*?)(?= --[a-z]+ \S+ |$)", options))
    del helps["--help"]
    assert sorted(helps) == sorted(re.findall(r"\[(--[a-z]+)", usage))
    for option, help_text in helps.items():
        assert re.fullmatch(r"\w.* \(default: \S+\)", help_text), (option, help_text)
