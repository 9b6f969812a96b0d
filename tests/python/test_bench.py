"""The benchmark suite runs end to end on one tiny case and writes its JSON.
No timing is checked: speed is for the benchmarks themselves."""
import json
import subprocess
import sys
from importlib.metadata import version
from pathlib import Path

RUN = Path(__file__).resolve().parents[2] / "bench" / "run.py"


def test_smoke_run_writes_json(tmp_path):
    out = tmp_path / "bench.json"
    proc = subprocess.run([sys.executable, str(RUN), "--smoke", "--json", str(out)],
                          capture_output=True, text=True, timeout=300)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    doc = json.loads(out.read_text())
    assert doc["set"] == "smoke"
    assert {r["threads"] for r in doc["rows"]} == {"all", "1"}
    for row in doc["rows"]:
        assert row["t_fwd"] > 0 and row["t_inv"] > 0
        assert row["floor_t"] > 0
        assert row["roundtrip_error"] < 1e-10
    assert set(doc["goals"]) == {"one_thread_vs_pywt", "all_threads_vs_floor", "float32_vs_float64",
                                 "fortran_vs_c"}
    assert not [r for r in doc["raw"] if "error" in r]
    # What ran, as installed: PyWavelets' own __version__ can lag its release.
    assert doc["versions"]["numpy"] == version("numpy")
    assert doc["versions"]["pywt"] == version("PyWavelets")
    assert {r["version"] for r in doc["raw"] if "version" in r} == {version("PyWavelets")}


def test_small_calls_script_runs():
    """With windows shorter than a call, most count none: the script says so
    in its table and goes on, whatever the load."""
    script = RUN.parent / "calls.py"
    proc = subprocess.run([sys.executable, str(script), "--seconds", "0.00001", "--threads", "1,2,8", "--rounds", "2"],
                          capture_output=True, text=True, timeout=300)
    assert proc.returncode == 0, proc.stdout + proc.stderr
    for dtype in ("float32", "float64", "complex64", "complex128"):
        assert dtype in proc.stdout
    assert "goals:" in proc.stdout
