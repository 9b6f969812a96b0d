"""CI's own checks, as the set-up's driver runs them: each requirement pinned
to its lower bound, the interpreters requires-python contains, and the
virtual environments of its steps removed however a step ends."""
import sys
import tempfile

import pytest

from setup_model import REPO, module

pytestmark = pytest.mark.setup

driver = module("setup_driver", REPO / "tools" / "setup_driver.py")
checks = module("checks", REPO / ".ci" / "checks.py")


@pytest.mark.parametrize("requirement, pin", [
    ("numpy>=1.23", "numpy==1.23"),
    ("numpy<3,>=1.23", "numpy==1.23"),
    ("NumPy >= 1.23 , != 1.24.0", "NumPy==1.23"),
    ("numpy~=1.23", "numpy==1.23"),
    ("numpy (>=1.23.0rc1)", "numpy==1.23.0rc1"),
    ("numpy==1.26.*", "numpy==1.26"),
    ("numpy>=1.23,>=1.25", "numpy==1.25"),
    ("pywavelets[optional]>=1.4.1; python_version < '3.11'", 'pywavelets[optional]==1.4.1; python_version < "3.11"'),
    ("numpy", None),
    ("numpy>1.22.9", None),
    ("numpy<3", None),
])
def test_each_requirement_is_pinned_to_its_lower_bound(capsys, requirement, pin):
    if pin:
        assert checks.pinned(driver, requirement) == pin
        return
    with pytest.raises(SystemExit) as stopped:
        checks.pinned(driver, requirement)
    assert f"and {requirement!r} in pyproject.toml names none: give it a >=, ~= or ==" in str(stopped.value)


def test_the_interpreters_are_those_requires_python_contains():
    here = sys.version_info[:2]
    contained = {f">={here[0]}.{here[1]}", f"~={here[0]}.{here[1]}", f"=={here[0]}.{here[1]}.*",
                 f">={here[0]}.{here[1] - 1},<{here[0]}.{here[1] + 1}"}
    left_out = {f">{here[0]}.{here[1]}.99", f"<{here[0]}.{here[1]}", f"~={here[0]}.{here[1] + 1}"}
    for requires in contained | left_out:
        found = checks.pythons(driver, requires, [sys.executable])
        assert found == ({here: sys.executable} if requires in contained else {}), requires


def test_a_step_that_fails_leaves_no_virtual_environment(tmp_path, monkeypatch):
    """The first of the tests at the lower bounds fails: its folder goes."""
    monkeypatch.setattr(tempfile, "tempdir", str(tmp_path))

    def run(*command, **options):
        raise SystemExit(1)
    monkeypatch.setattr(driver, "run", run)
    project = {"project": {"requires-python": ">=3.10", "dependencies": ["numpy>=1.23"],
                           "optional-dependencies": {"test": ["pytest>=7"]}}}
    monkeypatch.setattr(checks, "CANDIDATES", [sys.executable])
    with pytest.raises(SystemExit):
        checks.run(driver, tmp_path / "tree", None, project)
    assert list(tmp_path.iterdir()) == []
